/*
 * Maps flag-word bits to engine option bits and offers one-shot test and replace helpers. Each
 * helper builds a throwaway Pattern and Matcher for a single call and caches nothing.
 */
#include "libkel_onig/Regex.h"

#include <memory>

#include "libkel_onig/Matcher.h"
#include "libkel_onig/Pattern.h"

namespace libkel_onig {

// Each flag bit maps to a different option bit; for example, kFlagIgnoreCase | kFlagExtended (32 |
// 1024) gives options 1 | 2 = 3. Format and scan bits in the word are ignored here.
unsigned OptionsFromFlags(unsigned flags) {
    unsigned options = 0;
    if (flags & kFlagIgnoreCase) options |= kOptionIgnoreCase;
    if (flags & kFlagDontCaptureGroup) options |= kOptionDontCaptureGroup;
    if (flags & kFlagCaptureGroup) options |= kOptionCaptureGroup;
    if (flags & kFlagSingleLine) options |= kOptionSingleLine;
    if (flags & kFlagMultiLine) options |= kOptionMultiLine;
    if (flags & kFlagExtended) options |= kOptionExtended;
    return options;
}

bool RegexTest(std::u16string_view text, std::u16string_view source) {
    // Compiles with no options and without CreatePattern's retry; a null matcher counts as no
    // match.
    auto matcher = Matcher::Create(std::make_shared<Pattern>(source, 0), text);
    return matcher && matcher->MatchAtStart();
}

bool RegexReplace(std::u16string& result, std::u16string_view text, std::u16string_view source,
                  std::u16string_view format, unsigned flags) {
    auto matcher =
        Matcher::Create(std::make_shared<Pattern>(source, OptionsFromFlags(flags)), text);
    if (!matcher) return false;
    // The same flag word is passed on unchanged, together with the format.
    result = flags & kReplaceEveryMatch ? matcher->ReplaceAll(format, flags)
                                        : matcher->ReplaceFirst(format, flags);
    return true;
}

}  // namespace libkel_onig
