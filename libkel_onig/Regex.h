#pragma once

#include <string>
#include <string_view>

#include "libkel_onig/ReplaceFormat.h"

// One-call conveniences for code that tests or rewrites a string once.
//
//   if (libkel_onig::RegexTest(name, u"\\.rb$")) ...
//   std::u16string out;
//   libkel_onig::RegexReplace(out, text, u"(\\w+)", u"\\u$1", kFormatDollar | kReplaceEveryMatch);
namespace libkel_onig {

// Flag-word bits that carry engine options (besides those in ReplaceFormat.h).
inline constexpr unsigned kFlagIgnoreCase = 32;
inline constexpr unsigned kFlagDontCaptureGroup = 64;
inline constexpr unsigned kFlagCaptureGroup = 128;
inline constexpr unsigned kFlagSingleLine = 256;
inline constexpr unsigned kFlagMultiLine = 512;  // dot matches a newline
inline constexpr unsigned kFlagExtended = 1024;

// The engine options that a flag word asks for.
unsigned OptionsFromFlags(unsigned flags);

// Whether `source` matches at the start of `text`; false when it does not compile.
bool RegexTest(std::u16string_view text, std::u16string_view source);

// Replaces the first match (every match with kReplaceEveryMatch) of `source` in
// `text` by `format`; false, with `result` untouched, when `source` does not compile.
bool RegexReplace(std::u16string& result, std::u16string_view text, std::u16string_view source,
                  std::u16string_view format, unsigned flags);

}  // namespace libkel_onig
