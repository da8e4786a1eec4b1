#pragma once

#include <bitset>
#include <cstddef>
#include <memory>
#include <string_view>

namespace Vorlith::Bundle {

// The characters a match of an expression can begin with, worked out from its
// source, so that a line without any of them is known to have no match before
// the engine is asked. Most grammar expressions miss on most lines, and on a
// short line the engine's fixed cost per search outweighs scanning the line.
//
//   auto first = FirstCharFilter::Create(u"\\b[A-Z]\\w*");
//   if (first && first->FindCandidate(text, length, from) == length) ...  // no match
//
// Only expressions understood completely get a filter: no case folding, no
// extended syntax, no back-references, nothing that can match empty text.
// Any non-ASCII unit of the text counts as a possible start when the
// expression has a Unicode-wide part (\w, \s, \d, a negated class, ...).
class FirstCharFilter {
public:
    static std::unique_ptr<FirstCharFilter> Create(std::u16string_view source);

    // The first position in [from, length) where a match could start; length if none.
    std::size_t FindCandidate(const char16_t* text, std::size_t length, std::size_t from) const {
        for (std::size_t i = from; i < length; ++i) {
            const char16_t c = text[i];
            if (c < 128 ? m_ascii[c] : m_nonAscii) return i;
        }
        return length;
    }

private:
    FirstCharFilter() = default;

    std::bitset<128> m_ascii;
    bool m_nonAscii = false;
};

}  // namespace Vorlith::Bundle
