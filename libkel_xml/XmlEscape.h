#pragma once

#include <string>
#include <string_view>

namespace libkel_xml {

// Appends `text` as UTF-8 element content: "&", "<" and ">" become entities, and a
// carriage return becomes "&#13;" because a reader would otherwise turn it into a
// line feed. Quotes and other control characters are written as they are.
void AppendEscapedXmlText(std::u16string_view text, std::string& out);

}  // namespace libkel_xml
