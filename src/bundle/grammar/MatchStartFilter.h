#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vorlith::Bundle {

// Where a match of an expression can start, worked out from its source, so
// that the engine is started at the first such place, or not at all. Most
// grammar expressions miss on most lines, and on a short line the engine's
// fixed cost per search outweighs scanning the line. Three things are known
// where the source tells them:
//
//   the unit a match begins with      \b[A-Z]\w*           an ASCII capital
//   the unit just before it           (?<=\{)\s+  ^\s*end  '{'; a line start
//   a text every match holds          \s*(/)  (?=def\b)    "/" at or after the start
//
//   auto filter = MatchStartFilter::Create(u"\\b[A-Z]\\w*");
//   if (filter && filter->FindCandidate(text, length, from, stamp) == length) ...  // no match
//
// Extended syntax, groups of every kind, back-references and escapes are read
// as the engine reads them; what the reading cannot vouch for only widens the
// answer. Case folding widens the units to their other cases (and any
// non-ASCII unit), and the required text is then looked for without regard
// to case, on lines of ASCII text only. Any non-ASCII unit counts as a
// possible one when the expression has a Unicode-wide part (\w, \s, \d, a
// negated class, ...). Not for expressions with \G or \K.
class MatchStartFilter {
public:
    // Null when nothing useful is known about the expression.
    static std::unique_ptr<MatchStartFilter> Create(std::u16string_view source);

    // The first position in [from, length) where a match could start; length
    // if none. `stamp` identifies the text as in PatternSearch: the required
    // text is looked for once per text.
    std::size_t FindCandidate(const char16_t* text, std::size_t length, std::size_t from,
                              std::uint64_t stamp);

private:
    MatchStartFilter() = default;

    bool m_hasFirst = false;
    std::bitset<128> m_first;
    bool m_firstNonAscii = false;
    // The units of a small ASCII first set: a line's last one ends the search.
    static constexpr std::size_t kFewUnits = 4;
    std::vector<char16_t> m_firstUnits;

    bool m_hasBefore = false;
    std::bitset<128> m_before;
    bool m_beforeNonAscii = false;
    bool m_beforeLineStart = false;  // the start of the text, or just after a line feed

    std::u16string m_required;
    bool m_requiredCaseless = false;  // in lower case, to be found without regard to case
    std::uint64_t m_requiredStamp = 0;
    std::size_t m_requiredLength = 0;
    std::size_t m_lastRequired = 0;  // where the required text last starts; npos if nowhere
};

}  // namespace Vorlith::Bundle
