#pragma once

#include <memory>
#include <string_view>

#include "src/model/Buffer.h"

namespace Vorlith::Tool {

// A buffer holding `text` split at its line ends (LF, CR LF or CR), each line
// ending in a line feed and the last in the end-of-file mark: a file ending in
// a line end gives an empty last line.
//
//   auto buffer = MakeBufferFromText(u"a\nb\n");  // lines "a\n", "b\n", "\x1a"
std::shared_ptr<Model::Buffer> MakeBufferFromText(std::u16string_view text);

}  // namespace Vorlith::Tool
