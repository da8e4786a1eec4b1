#include <gtest/gtest.h>

#include <string>

#include "libkel_onig/Matcher.h"
#include "src/bundle/grammar/FirstCharFilter.h"
#include "src/bundle/grammar/PatternSearch.h"
#include "src/bundle/grammar/WordListPrefilter.h"

using namespace Vorlith::Bundle;

// Word-list expressions are answered without the engine; the answers must be
// the engine's own, wherever the search starts.
TEST(PatternSearch, WordListsFindWhatTheEngineFinds) {
    const std::u16string expressions[] = {
        u"(\\s*)(\\b(?:abs|atan(?:2|h(?:f|l)?)?|fo(?:o|bar)_x)\\b)",
        u"\\bdispatch_(?:async|sync(?:_f)?)\\b",
        u"\\b(?:NULL|EOF)\\b",
        u"(?<!\\.)(?<![(])\\b(abs|foo_x|NULL)\\b(?![?!(])",  // look-arounds only reject words
    };
    const std::u16string texts[] = {
        u"  abs(x) + atan2(y) ; atanh atanhl atanhq foo_x fobar_x\n",
        u"xabs abs_ 1abs _abs abs1 \tabs",
        u"dispatch_sync_f dispatch_asyncx dispatch_async(q);\n",
        u"if (p == NULL || c==EOF) return NULLX;",
        u"é abs dispatch_sync NULL",  // not ASCII: left to the engine
        u"abs\u00e9 abs",
        u"no words here\n",
        u"x.abs abs? abs! (NULL NULL) foo_x(",
        u"",
    };
    for (const auto& source : expressions) {
        ASSERT_TRUE(WordListPrefilter::Create(source)) << std::string(source.begin(), source.end());
        auto pattern = libkel_onig::CreatePattern(source, kGrammarPatternOptions);
        auto engine = libkel_onig::Matcher::Create(pattern, std::u16string_view{});
        PatternSearch search(pattern);
        for (const auto& text : texts) {
            // Also a text cut inside a word, as a coloured-column bound cuts it.
            for (std::size_t length : {text.size(), text.size() / 2}) {
                const std::uint64_t stamp = NewTextStamp();
                engine->Reset(std::u16string_view(text.data(), length));
                for (std::size_t from = 0; from < length; ++from) {
                    SCOPED_TRACE(std::string(text.begin(), text.end()) + " from " +
                                 std::to_string(from) + " length " + std::to_string(length));
                    const bool found = engine->FindFrom(from);
                    ASSERT_EQ(search.Search(stamp, text.data(), length, from, length, false), found);
                    if (!found) continue;
                    EXPECT_EQ(search.Start(), engine->GroupStart(0));
                    EXPECT_EQ(search.End(), engine->GroupEnd(0));
                    EXPECT_EQ(search.GetMatcher().GroupStart(1), engine->GroupStart(1));
                }
            }
        }
    }
}

TEST(PatternSearch, OnlyWholeWordListsGetAPrefilter) {
    for (const std::u16string source :
         {u"\\bfoo|bar\\b", u"(?<!a\\bfoo\\b", u"\\bfoo\\b(?!a)x", u"\\b(?:a|)\\b", u"\\b(?:ab*)\\b", u"\\b(?:a|b)??\\b", u"(?i)\\bfoo\\b",
          u"\\b(?:a.b)\\b", u"(\\s*)(\\bfoo\\b", u"foo", u"\\b"})
        EXPECT_FALSE(WordListPrefilter::Create(source)) << std::string(source.begin(), source.end());
}

// Expressions whose first characters are known skip the engine on lines
// without them; every answer must still be the engine's own.
TEST(PatternSearch, FirstCharacterFiltersFindWhatTheEngineFinds) {
    const std::u16string expressions[] = {
        u"\\b[A-Z]\\w*\\b", u"(?<!\\.)\\b(do|end)\\b(?![?!])", u"[^\\s\\\\]x", u"\\d+(?=px)",
        u"(?<name>a|b)+c", u"x{0,2}y", u"\\{", u"é|ü", u"[a-c\\-]z", u"^\\s*(#)\\s*\\w+",
        u"\\t|\\n", u"(?>\\s*)=>", u"(?i)(<)(br|hr)(?=\\s|/?>)", u"(?i:k)elvin|x(?i)Y",
        u"(?i)[a-c]+z", u"(^[ \\t]+)?(?=<(?i:style)\\b(?!-))", u"(?=[&*_a-z])(?!in)", u"(?!a)b|(?=a)",
    };
    const std::u16string texts[] = {
        u"Foo.end do end? end\n", u"  # define X 12px\n", u"\\x ax -z bz ccz\t", u"xxy y ab abc",
        u"{ é ü }\n", u"=> \t=>", u"", u"nothing\n", u"<BR> <Hr/> \u212Aelvin kelvin Kelvin xy",
        u"ABZ \u212Az", u"  <style> <STYLE-x> \t<Style", u"*a in &x",
    };
    for (const auto& source : expressions) {
        ASSERT_TRUE(FirstCharFilter::Create(source)) << std::string(source.begin(), source.end());
        auto pattern = libkel_onig::CreatePattern(source, kGrammarPatternOptions);
        auto engine = libkel_onig::Matcher::Create(pattern, std::u16string_view{});
        PatternSearch search(pattern);
        for (const auto& text : texts) {
            const std::uint64_t stamp = NewTextStamp();
            engine->Reset(text);
            for (std::size_t from = 0; from < text.size(); ++from) {
                SCOPED_TRACE(std::string(source.begin(), source.end()) + " from " +
                             std::to_string(from));
                const bool found = engine->FindFrom(from);
                // A search limited to start before `from + 1` first, as a caller with a
                // candidate there asks; what it learns must not change the next answer.
                ASSERT_EQ(search.Search(stamp, text.data(), text.size(), from, from + 1, false),
                          found && engine->GroupStart(0) == static_cast<int>(from));
                ASSERT_EQ(search.Search(stamp, text.data(), text.size(), from, text.size(), false),
                          found);
                if (found) EXPECT_EQ(search.Start(), engine->GroupStart(0));
            }
        }
    }
    for (const std::u16string source :
         {u"a*", u"(?x)a", u"a|", u"(a)\\1", u".", u"x{2", u"[[:alpha:]]", u"a\\Kb", u"(?=a)|b*",
          u"\\h", u"[]a]", u"(?#c)a"})
        EXPECT_FALSE(FirstCharFilter::Create(source)) << std::string(source.begin(), source.end());
}
