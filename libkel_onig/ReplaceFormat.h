#pragma once

#include <string>
#include <string_view>

// Replacement formats: the text put in place of each match.
//
//   matcher->ReplaceAll(u"(?1:[$1]:none) \\u$2", kFormatDollar | kFormatConditional);
//
// One flag word carries the format dialect, the scan mode and the engine options
// (see Regex.h for the options).
namespace libkel_onig {

class Matcher;

inline constexpr unsigned kFormatBackslash = 1;     // references written \1 .. \9
inline constexpr unsigned kFormatDollar = 2;        // references written $1 .. $9
inline constexpr unsigned kFormatConditional = 4;   // (?n:present:absent) is expanded
inline constexpr unsigned kReplaceEveryMatch = 16;  // otherwise only the first

// The format expanded for the last match of `match`:
// 1. with kFormatConditional, "(?" number ":" if-present ":" if-absent ")" becomes
//    the insertion for whether group `number` took part (conditionals nest; "\(",
//    and inside a conditional "\:" and "\)", are the literal characters; a
//    conditional left open at the end still yields its insertion);
// 2. with kFormatBackslash or else kFormatDollar, the reference character and one
//    digit insert that group's text (nothing for an absent group); "\u" and "\l"
//    change the case of the next character, "\U" and "\L" of everything up to
//    "\E" or the end.
// Anything else is copied as it stands.
std::u16string ExpandFormat(std::u16string_view format, unsigned flags, const Matcher& match);

}  // namespace libkel_onig
