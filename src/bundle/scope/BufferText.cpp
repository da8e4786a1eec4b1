/*
 * Splits text at CR, LF or CR LF into lines ending in a line feed.
 */
#include "src/bundle/scope/BufferText.h"

namespace Vorlith::Tool {

std::shared_ptr<Model::Buffer> MakeBufferFromText(std::u16string_view text) {
    auto buffer = std::make_shared<Model::Buffer>();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of(u"\r\n", start);
        std::u16string line(text.substr(start, end == text.npos ? text.npos : end - start));
        line += Model::kLineFeed;
        buffer->AppendLine(std::move(line));
        if (end == text.npos) break;
        start = end + 1;
        // CR LF counts as one end: for "a\r\nb", end is 1 and start becomes 3.
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
    }
    // Never empty here: even empty text appended one line.
    buffer->GetLine(buffer->GetLineCount() - 1)->SetLast(true);
    return buffer;
}

}  // namespace Vorlith::Tool
