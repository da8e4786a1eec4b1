#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "src/model/Encoding.h"

namespace Vorlith::Model {

class Buffer;

// Cuts decoded text into the lines of a buffer while a file is loaded. CR ends
// a line, LF ends one unless it follows a CR, and the line end reported is the
// kind seen last (CRLF when the text has none). Text may arrive in pieces of
// any size: a CR at the end of one piece pairs with an LF at the start of the
// next.
//
//   LineSplitter splitter(*buffer);
//   splitter.Feed(units, count);  // as often as needed
//   splitter.Finish();            // the last line, with the end-of-file mark
class LineSplitter {
public:
    explicit LineSplitter(Buffer& buffer) : m_buffer(buffer) {}

    void Feed(const char16_t* units, std::size_t count);
    // Appends the line in progress (empty after a final line end) and marks it last.
    void Finish();

    std::uint32_t GetLineEnd() const { return m_lineEnd; }

private:
    void EndLine(const char16_t* begin, const char16_t* end);

    Buffer& m_buffer;
    std::u16string m_current;  // the start of a line that began in an earlier piece
    char16_t m_previous = 0;
    std::uint32_t m_lineEnd = kLineEndCrLf;
};

}  // namespace Vorlith::Model
