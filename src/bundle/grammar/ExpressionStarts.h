#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace Vorlith::Bundle {

// What the source of an expression tells of where its matches can start.
struct ExpressionStarts {
    bool hasFirst = false;  // every match begins with a unit of `first`...
    std::bitset<128> first;
    bool firstNonAscii = false;  // ...or with a non-ASCII unit, when this is set
    bool hasBefore = false;      // the unit before every match is one of `before`...
    std::bitset<128> before;
    bool beforeNonAscii = false;   // ...or a non-ASCII unit, when this is set...
    bool beforeLineStart = false;  // ...or the match starts a line, when this is set
    // Every match is followed, from its start, by this text (empty: nothing known).
    std::u16string required;
    // `required` is in lower case, to be found without regard to case (and
    // only in ASCII text, where folding reaches no further).
    bool requiredCaseless = false;
};

// Reads `source` as the engine does (Ruby syntax): extended syntax, groups of
// every kind, look-arounds, back-references and escapes. What the reading
// cannot vouch for only widens the answer; nothing when part of the source
// cannot be read at all (or \K moves the start). Case folding widens the units
// to their other cases and any non-ASCII unit. Any non-ASCII unit counts as a
// possible one where the expression has a Unicode-wide part (\w, \s, \d, a
// negated class, ...).
std::optional<ExpressionStarts> ReadExpressionStarts(std::u16string_view source);

inline char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

}  // namespace Vorlith::Bundle
