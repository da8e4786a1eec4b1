/*
 * Table-driven tests for RegexReplace. Each case gives the input text, a pattern, a replacement
 * format and a flag word, and CheckReplacements runs every case and compares the results as UTF-8.
 * ReferencesAndCase covers backslash and dollar group references and the case-changing escapes.
 * ConditionalInserts covers the (?n:then:else) form enabled by kFormatConditional. FlagWord covers
 * match selection, the pattern flags, empty matches and a pattern that does not compile.
 */
#include <gtest/gtest.h>

#include <string>

#include "libkel_onig/Regex.h"
#include "veraz/Utf.h"

using namespace libkel_onig;

namespace {

// One replacement run: text is searched with the pattern in source, and each match is rewritten
// per format. flags mixes format-dialect bits with search flags, and expected is the whole text
// afterwards, unmatched parts included.
struct Case {
    std::u16string text;
    std::u16string source;
    std::u16string format;
    unsigned flags;
    std::u16string expected;
};

// ASSERT_TRUE returns from this function, so the first case whose call reports failure ends the
// whole table. Both sides are compared as UTF-8 so a mismatch prints readable text.
void CheckReplacements(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.source + u" -> " + c.format + u" over " + c.text) +
                     " flags " + std::to_string(c.flags));
        std::u16string result;
        ASSERT_TRUE(RegexReplace(result, c.text, c.source, c.format, c.flags));
        EXPECT_EQ(veraz::Utf16ToUtf8(result), veraz::Utf16ToUtf8(c.expected));
    }
}

// Without kReplaceEveryMatch only the first match is replaced, so "a-a-a" becomes "b-a-a".
constexpr unsigned kAll = kReplaceEveryMatch;

}  // namespace

TEST(ReplaceFormat, ReferencesAndCase) {
    CheckReplacements({
        {u"John Smith", u"(\\w+) (\\w+)", u"\\2, \\1", kFormatBackslash, u"Smith, John"},
        {u"John Smith", u"(\\w+) (\\w+)", u"$2, $1", kFormatDollar, u"Smith, John"},
        // The other dialect's reference, or no dialect at all, stays literal.
        {u"ab", u"(a)", u"$1", kFormatBackslash, u"$1b"},
        {u"ab", u"(a)", u"\\1", 0, u"\\1b"},
        // Absent and out-of-range groups insert nothing.
        {u"b", u"(a)|(b)", u"[\\1][\\2][\\9]", kFormatBackslash, u"[][b][]"},
        {u"hello world", u"(\\w+) (\\w+)", u"\\u$1 \\U$2\\E!", kFormatDollar, u"Hello WORLD!"},
        {u"ABC DEF", u".+", u"\\L$0\\E", kFormatDollar, u"abc def"},
        {u"ABC", u".+", u"\\l$0", kFormatDollar, u"aBC"},
        {u"ab", u"(x)?(ab)", u"\\u$1$2", kFormatDollar, u"Ab"},  // \u waits for a character
        {u"ｆｏｏ", u".+", u"\\U$0", kFormatDollar, u"ＦＯＯ"},
        {u"ab", u"a", u"x\\n\\", kFormatBackslash, u"x\\n\\b"},
    });
}

// kCond adds the dollar dialect so $1 works inside branches. A group counts as present when it
// took part, even if empty, as (a*) over "b" shows. A number that is absent, not a number, or too
// large to read takes the else branch. Escaped parentheses and colons are literal. After the else
// branch's colon, further colons are plain text ("b:c").
TEST(ReplaceFormat, ConditionalInserts) {
    const unsigned kCond = kFormatConditional | kFormatDollar;
    CheckReplacements({
        {u"ab", u"(a)?b", u"(?1:yes:no)", kCond, u"yes"},
        {u"b", u"(a)?b", u"(?1:yes:no)", kCond, u"no"},
        {u"b", u"(a)?b", u"(?1:yes)", kCond, u""},
        {u"b", u"(a*)b", u"(?1:empty but present:no)", kCond, u"empty but present"},
        {u"ab", u"(a)?b", u"(?1:[$1]:-)", kCond, u"[a]"},
        {u"b", u"(a)?b", u"(?7:x:out of range)", kCond, u"out of range"},
        {u"ab", u"(a)?b", u"(?x:no number:none)", kCond, u"none"},
        {u"ab", u"(a)?b", u"(?99999999999:x:none)", kCond, u"none"},
        // Nested.
        {u"abc", u"(a)?(b)?c", u"(?1:(?2:both:one):none)", kCond, u"both"},
        {u"ac", u"(a)?(b)?c", u"(?1:(?2:both:one):none)", kCond, u"one"},
        {u"c", u"(a)?(b)?c", u"(?1:(?2:both:one):none)", kCond, u"none"},
        {u"bc", u"(a)?(b)?c", u"(?1:x:(?2:(?2:deep)))", kCond, u"deep"},
        // Not closed before the end: the insertion still counts.
        {u"ab", u"(a)?b", u"<(?1:yes", kCond, u"<yes"},
        {u"b", u"(a)?b", u"<(?1:yes:no", kCond, u"<no"},
        {u"b", u"(a)?b", u"<(?1", kCond, u"<"},
        // Escapes.
        {u"ab", u"(a)?b", u"(?1:\\(x\\:y\\))", kCond, u"(x:y)"},
        {u"ab", u"(a)?b", u"\\(?1:a)", kCond, u"(?1:a)"},
        {u"ab", u"(a)?b", u"(x) \\:", kCond, u"(x) \\:"},
        {u"ab", u"(a)?b", u"(?1:a:b:c)", kCond, u"a"},
        {u"b", u"(a)?b", u"(?1:a:b:c)", kCond, u"b:c"},
        // Without the flag a conditional is plain text.
        {u"ab", u"(a)?b", u"(?1:yes:no)", kFormatDollar, u"(?1:yes:no)"},
    });
}

// Each search flag is checked against the same input without it. kFlagDontCaptureGroup makes (a)
// non-capturing, so \1 is empty. When a named group is present, numbered groups capture only under
// kFlagCaptureGroup. kFlagSingleLine keeps $ from matching before the inner newline, and
// kFlagMultiLine lets . cross it. "x*" over "aaa" inserts three dashes, none after the last
// character.
TEST(ReplaceFormat, FlagWord) {
    CheckReplacements({
        {u"a-a-a", u"a", u"b", 0, u"b-a-a"},
        {u"a-a-a", u"a", u"b", kAll, u"b-b-b"},
        {u"ABC", u"b", u"x", kFlagIgnoreCase, u"AxC"},
        {u"ABC", u"b", u"x", 0, u"ABC"},
        {u"ab", u"(a)", u"[\\1]", kFormatBackslash | kFlagDontCaptureGroup, u"[]b"},
        {u"ab", u"(?<n>a)(b)", u"[\\2]", kFormatBackslash | kFlagCaptureGroup, u"[b]"},
        {u"ab", u"(?<n>a)(b)", u"[\\2]", kFormatBackslash, u"[]"},
        {u"a\nb", u"a$", u"X", kFlagSingleLine, u"a\nb"},
        {u"a\nb", u"a$", u"X", 0, u"X\nb"},
        {u"a\nb", u"a.b", u"X", kFlagMultiLine, u"X"},
        {u"a\nb", u"a.b", u"X", 0, u"a\nb"},
        {u"ab", u"a b # comment", u"X", kFlagExtended, u"X"},
        // Empty matches: once per position, never between the halves of a pair.
        {u"aaa", u"x*", u"-", kAll, u"-a-a-a"},
        {u"aab", u"(?=b)", u"X", kAll, u"aaXb"},
        {u"\U0001F600", u"x*", u"-", kAll, u"-\U0001F600"},
        {u"", u"a", u"b", kAll, u""},
    });
    // A pattern that fails to compile makes RegexReplace return false and leaves the output string
    // exactly as it was.
    std::u16string result = u"untouched";
    EXPECT_FALSE(RegexReplace(result, u"abc", u"a(", u"x", kAll));
    EXPECT_EQ(result, u"untouched");
}
