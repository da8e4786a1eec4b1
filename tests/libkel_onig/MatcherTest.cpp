/*
 * Tests the libkel_onig layer. CreatePattern compiles UTF-16 source into a shared Pattern or gives
 * null, Matcher::Create binds a pattern to a text, Find steps through matches from Position, and
 * the group accessors report the last match. RegexTest and RegexReplace are one-call helpers. The
 * regex library can be unloaded and loaded again while matchers exist, and threads share it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "libkel_onig/Matcher.h"
#include "libkel_onig/Pattern.h"
#include "libkel_onig/Regex.h"
#include "libkel_onig/RegexLibrary.h"
#include "veraz/Utf.h"

using namespace libkel_onig;

namespace {

using Span = std::pair<int, int>;

// A pattern that does not compile gives a null matcher and an empty list, which looks the same as
// no match.
std::vector<Span> FindAll(std::u16string_view source, std::u16string_view text) {
    auto matcher = Matcher::Create(CreatePattern(source), text);
    std::vector<Span> spans;
    if (!matcher) return spans;
    while (matcher->Find()) {
        spans.emplace_back(matcher->GroupStart(0), matcher->GroupEnd(0));
        if (spans.size() > 100) break;  // a scan that never ends
    }
    return spans;
}

}  // namespace

TEST(Pattern, CompilesOrGivesNull) {
    struct Case {
        std::u16string source;
        unsigned options;
        bool compiles;
    };
    const Case cases[] = {
        {u"", 0, false},  // empty source: no pattern at all
        {u"a(", 0, false},
        {u"[z-a]", 0, false},
        {u"\\w+", 0, true},
        // Named group plus a numbered back-reference: only the retry compiles it.
        {u"(?<q>[\"'])(x)\\2", 0, true},
        {u"(?<q>[\"'])(x)\\2", kOptionIgnoreCase, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.source));
        auto pattern = CreatePattern(c.source, c.options);
        EXPECT_EQ(pattern != nullptr, c.compiles);
        if (pattern) {
            EXPECT_EQ(pattern->Source(), c.source);
        }
    }
    // The Pattern constructor does no retry, so this source stays invalid. Empty source, which
    // CreatePattern refuses, is valid when built directly.
    EXPECT_FALSE(Pattern(u"(?<q>a)(x)\\2", 0).IsValid());
    EXPECT_TRUE(Pattern(u"", 0).IsValid());
    // Create refuses both a null pattern and a pattern that did not compile.
    EXPECT_EQ(Matcher::Create(nullptr, u"a"), nullptr);
    EXPECT_EQ(Matcher::Create(std::make_shared<Pattern>(u"(", 0), u"a"), nullptr);
}

TEST(Pattern, RetriedPatternKeepsNumberedGroups) {
    // After the retry \1 still refers to the named group q, and (\w+) is still group 2.
    auto matcher = Matcher::Create(CreatePattern(u"(?<q>['\"])(\\w+)\\1"), u"say 'hi' now");
    ASSERT_TRUE(matcher);
    ASSERT_TRUE(matcher->Find());
    EXPECT_EQ(matcher->GroupText(0), u"'hi'");
    EXPECT_EQ(matcher->GroupText(2), u"hi");
}

TEST(Matcher, FindScansEveryMatchOnce) {
    struct Case {
        std::u16string source;
        std::u16string text;
        std::vector<Span> spans;
    };
    const Case cases[] = {
        {u"\\w+", u"ab cd", {{0, 2}, {3, 5}}},
        {u"a", u"", {}},
        {u"b", u"aaa", {}},
        // Empty matches move on by one character and stop at the text end.
        {u"x*", u"aaa", {{0, 0}, {1, 1}, {2, 2}}},
        {u"x*", u"xa", {{0, 1}, {1, 1}}},
        // An empty match ahead of the position is reported once, not twice.
        {u"(?=b)", u"aab", {{2, 2}}},
        {u"\\b", u"ab cd", {{0, 0}, {2, 2}, {3, 3}, {5, 5}}},
        // A surrogate pair is stepped over whole.
        {u"x*", u"a\U0001F600b", {{0, 0}, {1, 1}, {3, 3}}},
        {u"\\p{Hiragana}+", u"漢字ひらがなカナ", {{2, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.source + u" over " + c.text));
        EXPECT_EQ(FindAll(c.source, c.text), c.spans);
    }
}

TEST(Matcher, PositionsAndReset) {
    auto matcher = Matcher::Create(CreatePattern(u"x*"), u"aaa");
    ASSERT_TRUE(matcher);
    while (matcher->Find()) {
    }
    // Position stays at the text end, 3. LastSearchStart is 2, the search that found the last
    // empty match; the call that returned false did not move it.
    EXPECT_EQ(matcher->Position(), 3u);
    EXPECT_EQ(matcher->LastSearchStart(), 2u);
    EXPECT_FALSE(matcher->Find());

    const std::u16string other = u"xxb";
    // Reset binds a new text and returns the position to 0. After "xx" the position is the match
    // end, 2.
    matcher->Reset(other);
    EXPECT_EQ(matcher->Position(), 0u);
    ASSERT_TRUE(matcher->Find());
    EXPECT_EQ(matcher->GroupText(0), u"xx");
    EXPECT_EQ(matcher->Position(), 2u);
}

TEST(Matcher, GroupsOutOfRangeOrAbsent) {
    auto matcher = Matcher::Create(CreatePattern(u"(a)(x)?(b*)"), u"ac");
    ASSERT_TRUE(matcher);
    EXPECT_EQ(matcher->GroupCount(), 0);
    EXPECT_EQ(matcher->GroupStart(0), -1);  // nothing matched yet
    ASSERT_TRUE(matcher->MatchAtStart());
    // GroupCount counts group 0 plus the three parenthesized groups, so 4, 99 and -1 are out of
    // range and report -1 and empty text.
    EXPECT_EQ(matcher->GroupCount(), 4);
    struct Case {
        int group;
        int start, end;
        std::u16string text;
    };
    const Case cases[] = {
        {0, 0, 1, u"a"},  {1, 0, 1, u"a"},   {2, -1, -1, u""},  // did not take part
        {3, 1, 1, u""},                                         // took part, empty
        {4, -1, -1, u""}, {99, -1, -1, u""}, {-1, -1, -1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(matcher->GroupStart(c.group), c.start);
        EXPECT_EQ(matcher->GroupEnd(c.group), c.end);
        EXPECT_EQ(matcher->GroupText(c.group), c.text);
    }
}

TEST(Matcher, MatchAtStartAndRegexTest) {
    struct Case {
        std::u16string source;
        std::u16string text;
        bool matches;
    };
    const Case cases[] = {
        {u"a", u"ab", true},  // not necessarily to the end
        {u"b", u"ab", false}, {u"^\\s*$", u"", true},
        {u"", u"abc", true},  // compiled as it stands, without the factory
        {u"(", u"(", false},  {u"\\.rb$", u".rb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.source + u" at " + c.text));
        // RegexTest takes the text first and the source second. It matches only from position 0,
        // which is why "b" fails over "ab".
        EXPECT_EQ(RegexTest(c.text, c.source), c.matches);
    }
}

// Catastrophic backtracking ends as "no match" for that search, and the
// library keeps working afterwards.
TEST(Matcher, BacktrackingBoundsEndTheSearch) {
    const std::u16string text = std::u16string(40, u'a') + u"!";
    // The text has no "b", so (a|aa)+ backtracks through a number of ways that grows exponentially
    // with the 40 a's before the search gives up.
    auto matcher = Matcher::Create(CreatePattern(u"(a|aa)+b"), text);
    ASSERT_TRUE(matcher);
    EXPECT_FALSE(matcher->Find());
    // The failed search moves Position to the end of the 41-unit text.
    EXPECT_EQ(matcher->Position(), text.size());
    EXPECT_FALSE(matcher->MatchAtStart());
    // A later search in the same library still works: "a!" is found at 39 to 41.
    EXPECT_EQ(FindAll(u"a!", text), (std::vector<Span>{{39, 41}}));
}

// Text from a file may hold lone surrogates; the buffers here are exactly as
// long as the text, so a read past the end shows under the address sanitizer.
TEST(Matcher, LoneSurrogatesAreSafe) {
    // The texts are a lone high surrogate at the end, a lone low surrogate at the start, a high
    // surrogate alone, and two high surrogates before "x". Vectors add no terminator after the
    // last unit.
    const std::vector<std::vector<char16_t>> texts = {
        {u'a', 0xD83D}, {0xDE00, u'a'}, {0xD83D}, {0xD83D, 0xD83D, u'x'}};
    for (const auto& text : texts) {
        for (std::u16string_view source : {u".", u"x*", u"\\w|\\W", u"(?i)A"}) {
            auto matcher =
                Matcher::Create(CreatePattern(source), text.data(), text.data() + text.size());
            ASSERT_TRUE(matcher);
            int found = 0;
            while (matcher->Find() && found < 10) ++found;
            // Fewer than 10 finds shows that every search moves forward and the scan ends.
            EXPECT_LT(found, 10);
        }
    }
}

TEST(RegexLibrary, UnloadedLibraryCompilesAndFindsNothing) {
    // The matcher is created while the library is loaded and must survive the unload below.
    ASSERT_TRUE(LoadRegexLibrary());
    auto pattern = CreatePattern(u"a");
    auto matcher = Matcher::Create(pattern, u"aaa");
    ASSERT_TRUE(matcher);

    UnloadRegexLibrary();
    EXPECT_FALSE(IsRegexLibraryLoaded());
    // While the library is unloaded, CreatePattern gives null, the old matcher finds nothing, and
    // RegexReplace returns false with the result unchanged.
    EXPECT_EQ(CreatePattern(u"a"), nullptr);
    EXPECT_FALSE(matcher->Find());
    EXPECT_FALSE(matcher->MatchAtStart());
    std::u16string result = u"untouched";
    EXPECT_FALSE(RegexReplace(result, u"a", u"a", u"b", 0));
    EXPECT_EQ(result, u"untouched");

    EXPECT_TRUE(LoadRegexLibrary());
    // Loading again while loaded still returns true. After Reset the old matcher finds "a" in
    // "ba".
    EXPECT_TRUE(LoadRegexLibrary());  // already loaded
    matcher->Reset(u"ba");
    EXPECT_TRUE(matcher->Find());
    EXPECT_NE(CreatePattern(u"a"), nullptr);
}

// Threads compile and search at once; each call takes the one lock.
TEST(RegexLibrary, ThreadsShareTheLibrary) {
    std::vector<std::thread> threads;
    std::vector<int> counts(4);
    // Each of the four threads runs 200 rounds. (?i) makes [A-Z]+ match the four lower-case words,
    // so every thread counts 200 × 4 = 800. Each thread writes only its own element of counts.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &counts] {
            const std::u16string text = u"one two three four";
            for (int i = 0; i < 200; ++i) {
                auto matcher = Matcher::Create(CreatePattern(u"(?i)\\b[A-Z]+\\b"), text);
                while (matcher && matcher->Find()) ++counts[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int count : counts) EXPECT_EQ(count, 800);
}
