#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/bundle/grammar/ExpressionStarts.h"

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
// The source is read by ReadExpressionStarts; under case folding the required
// text is looked for without regard to case, on lines of ASCII text only. Not
// for expressions with \G (where the caller's anchor decides) or \K.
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

    ExpressionStarts m_starts;
    // The units of a small ASCII first set: a line's last one ends the search.
    static constexpr std::size_t kFewUnits = 4;
    std::vector<char16_t> m_firstUnits;

    std::uint64_t m_requiredStamp = 0;
    std::size_t m_requiredLength = 0;
    std::size_t m_lastRequired = 0;  // where the required text last starts; npos if nowhere
};

}  // namespace Vorlith::Bundle
