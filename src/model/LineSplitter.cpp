/*
 * Turns a stream of UTF-16 units into buffer lines; between Feed calls it holds only the
 * unfinished line, the last unit seen and the last line end seen.
 */
#include "src/model/LineSplitter.h"

#include "src/model/Buffer.h"

namespace Vorlith::Model {
namespace {

constexpr char16_t kCr = 13;
constexpr char16_t kLf = 10;

}  // namespace

void LineSplitter::EndLine(const char16_t* begin, const char16_t* end) {
    // One allocation of the exact size: the buffer keeps the string as it is.
    std::u16string text;
    text.reserve(m_current.size() + static_cast<std::size_t>(end - begin) + 1);
    text.append(m_current).append(begin, end).push_back(kLineFeed);
    m_current.clear();
    m_buffer.AppendLine(std::move(text));
}

void LineSplitter::Feed(const char16_t* units, std::size_t count) {
    const char16_t* p = units;
    const char16_t* const end = units + count;
    while (p < end) {
        // This is the LF of a CRLF: the CR already ended the line, so the LF only changes the
        // reported line end.
        if (*p == kLf && m_previous == kCr) {
            m_lineEnd = kLineEndCrLf;
            m_previous = kLf;
            ++p;
            continue;
        }
        const char16_t* q = p;
        while (q < end && *q != kCr && *q != kLf) ++q;
        if (q == end) {
            m_current.append(p, q);
            // q > p here because p < end, so q[-1] exists; remembering a final CR lets an LF that
            // opens the next piece pair with it.
            m_previous = q[-1];
            return;
        }
        EndLine(p, q);
        m_lineEnd = *q == kCr ? kLineEndCr : kLineEndLf;
        m_previous = *q;
        p = q + 1;
    }
}

void LineSplitter::Finish() {
    // If the text ends with a line end, m_current is empty, so the buffer gets a final empty line
    // whose LF SetLast turns into the end-of-file mark.
    EndLine(m_current.data(), m_current.data());
    m_buffer.GetLine(m_buffer.GetLineCount() - 1)->SetLast(true);
}

}  // namespace Vorlith::Model
