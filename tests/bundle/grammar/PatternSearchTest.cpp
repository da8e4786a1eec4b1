#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "libkel_onig/Matcher.h"
#include "src/bundle/grammar/GrammarLoader.h"
#include "src/bundle/grammar/Language.h"
#include "src/bundle/grammar/MatchStartFilter.h"
#include "src/bundle/grammar/PatternSearch.h"
#include "src/bundle/grammar/WordListPrefilter.h"
#include "veraz/Utf.h"

using namespace Vorlith::Bundle;

// Word-list expressions are answered without the engine; the answers must be
// the engine's own, wherever the search starts.
TEST(PatternSearch, WordListsFindWhatTheEngineFinds) {
    const std::u16string expressions[] = {
        u"(\\s*)(\\b(?:abs|atan(?:2|h(?:f|l)?)?|fo(?:o|bar)_x)\\b)",
        u"\\bdispatch_(?:async|sync(?:_f)?)\\b",
        u"\\b(?:NULL|EOF)\\b",
        u"(?<!\\.)(?<![(])\\b(abs|foo_x|NULL)\\b(?![?!(])",  // look-arounds only reject words
        // words with punctuation, and what follows them only rejecting
        u"(?<!\\.)\\b(abs|given[?]|defined\\?|p)(\\b|(?<=[?]))(?![?!])",
        u"\\b(at_exit|auto[?]?|exit!|p|a-b)(\\b|(?<=[?!]))(?![?!])",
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
        u"given? given! given?x defined?(x) p(1) p? pp exit! exit? exit auto auto? auto! a-b a-c",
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
                    ASSERT_EQ(search.Search(stamp, text.data(), length, from, length, false),
                              found);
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
         {u"\\bfoo|bar\\b", u"(?<!a\\bfoo\\b", u"\\bfoo\\b(?!a)x", u"\\b(?:a|)\\b",
          u"\\b(?:ab*)\\b", u"\\b(?:a|b)??\\b", u"(?i)\\bfoo\\b", u"\\b(?:a.b)\\b",
          u"(\\s*)(\\bfoo\\b", u"foo", u"\\b", u"\\b(foo!)x", u"\\b(foo)", u"\\b(foo)(?<=o)",
          u"\\b(foo|!a)\\b", u"\\b(fo[^?]o)\\b", u"\\b(abs|exit!)(\\b|(?<=[?!]))|."})
        EXPECT_FALSE(WordListPrefilter::Create(source))
            << std::string(source.begin(), source.end());
}

// Expressions whose match starts are known skip the engine where no match
// can start; every answer must still be the engine's own.
void ExpectEngineAnswers(const std::u16string& source, const std::vector<std::u16string>& texts) {
    auto pattern = libkel_onig::CreatePattern(source, kGrammarPatternOptions);
    auto engine = libkel_onig::Matcher::Create(pattern, std::u16string_view{});
    if (!engine) return;
    PatternSearch search(pattern);
    for (const auto& text : texts) {
        const std::uint64_t stamp = NewTextStamp();
        engine->Reset(text);
        for (std::size_t from = 0; from < text.size(); ++from) {
            SCOPED_TRACE(veraz::Utf16ToUtf8(source) + " in \"" + veraz::Utf16ToUtf8(text) +
                         "\" from " + std::to_string(from));
            // A match that starts at the very end is of no use to the caller.
            const bool found =
                engine->FindFrom(from) && engine->GroupStart(0) < static_cast<int>(text.size());
            // A search limited to start before `from + 1` first, as a caller with a
            // candidate there asks; what it learns must not change the next answer.
            ASSERT_EQ(search.Search(stamp, text.data(), text.size(), from, from + 1, false),
                      found && engine->GroupStart(0) == static_cast<int>(from));
            ASSERT_EQ(search.Search(stamp, text.data(), text.size(), from, text.size(), false),
                      found);
            if (found) {
                ASSERT_EQ(search.Start(), engine->GroupStart(0));
            }
        }
    }
}

TEST(PatternSearch, StartFiltersFindWhatTheEngineFinds) {
    const std::u16string expressions[] = {
        // the first unit
        u"\\b[A-Z]\\w*\\b",
        u"(?<!\\.)\\b(do|end)\\b(?![?!])",
        u"[^\\s\\\\]x",
        u"\\d+(?=px)",
        u"(?<name>a|b)+c",
        u"x{0,2}y",
        u"\\{",
        u"é|ü",
        u"[a-c\\-]z",
        u"\\t|\\n",
        u"(?>\\s*)=>",
        u"(?i)(<)(br|hr)(?=\\s|/?>)",
        u"(?i:k)elvin|x(?i)Y",
        u"(?i)[a-c]+z",
        u"(?=[&*_a-z])(?!in)",
        u"(?!a)b|(?=a)",
        u"(a)\\1",
        u"\\b0[xX]\\h(?>_?\\h)*\\b",
        u"(?#c)a",
        u"x{2",
        u"(?<!\\w)\\?(\\\\(x\\h{1,2}|[^x0MC])|[^\\s\\\\])",
        u"(\\\\x41|\\p{Alpha})z",
        // extended syntax: spaces, comments and the groups they hide
        u"(?x) a \\  b # c ( | )\n  | [ #] d",
        u"(?x: a b ) c d",
        u"(?x)(?-x: a) b",
        u"(?x)\n (&) (?=[a-z])  # entity\n ( (a(mp|pos)) | lt )",
        u"(?x) x + y",
        // the unit before the start, and line starts
        u"(?<=\\{)(\\s+)",
        u"(?<=^|\\s)(def)\\b",
        u"(?<=[=(,]|^)\\s*x",
        u"^\\s*(#)\\s*\\w+",
        u"(^[ \\t]+)?(?=<(?i:style)\\b(?!-))",
        u"\\A\\s*a",
        u"(?<=a)(?<=[ab])b",
        // a text every match holds
        u"\\s*((/))(?![*+{}?])",
        u"(?=(?><<[-~](\"?)((?:[_\\w]+_|)SQL)\\b\\1))",
        u"(?x) (?: ^ | (?<= [=>~(?:\\[,|&;] | [\\s;]if\\s ) ) \\s*((/))",
        u"(?=def\\b)(?<=^|\\s)(def)\\s+",
        u"(?>[a-zA-Z_]\\w*(?>[?!])?)(:)(?!:)",
        u".*=>",
        u"(?:abc)+d",
        u"a(?=bc)bc",
        u"<!(?=(?i:DOCTYPE\\s))",
        u"(?i)ab[c]de!",
        u"(?i)s\\.?t",
    };
    const std::vector<std::u16string> texts = {
        u"Foo.end do end? end\n",
        u"  # define X 12px\n",
        u"\\x ax -z bz ccz\t",
        u"xxy y ab abc",
        u"{ é ü }\n",
        u"=> \t=>",
        u"",
        u"nothing\n",
        u"<BR> <Hr/> \u212Aelvin kelvin Kelvin xy",
        u"ABZ \u212Az",
        u"  <style> <STYLE-x> \t<Style",
        u"*a in &x",
        u"aa ab 0x1F_a 0xg ?a ?\\x4 ?\\q",
        u"a b c d ab  abcd a b|d # d (?x",
        u"&amp; &lt &apos; & x",
        u"xx + y xxy x  y",
        u"{  } {x}\t{\n",
        u"def x\n def y(z)\n\tdef\n",
        u"x = /re/ if /y/ (/z/) a /",
        u"a = <<-SQL x <<~\"SQL\" y\n",
        u" key: value a::b c?: d",
        u"abcabcd abcd ab bc a=>",
        u"\\x41z Az 1z",
        u"\nab\n a",
        u"def\n",
        u"<!doctype html> <!DocType\tx <!DOCTYPE",
        u"ABCDE! abcde! aBcDe",
        u"aBcDe! \u212A \u017Ft st",
    };
    for (const auto& source : expressions) {
        ASSERT_TRUE(MatchStartFilter::Create(source)) << veraz::Utf16ToUtf8(source);
        ExpectEngineAnswers(source, texts);
    }
    // Expressions that the fuzzer once found read wrongly (a nested class
    // that looks like a POSIX bracket; an alternative after a word list).
    for (const std::u16string source :
         {u"[[:[] :]]]$", u"\\b(abs|exit!)(\\b|(?<=[?!]))(?![?!])|.", u"x[[:a] :]]]"})
        ExpectEngineAnswers(source, {u" ", u"] ", u"exit! x", u"x:] x] xa]"});
    for (const std::u16string source :
         {u"a*", u"a|", u".", u"[[:alpha:]]", u"a\\Kb", u"(?=a)|b*", u"[]a]", u"\\Gab", u"a\\Rb",
          u"(?(1)a|b)", u"(?ia)b", u"\\k<x>"})
        EXPECT_FALSE(MatchStartFilter::Create(source)) << veraz::Utf16ToUtf8(source);
}

// Every expression of the fixture grammars, on lines of the languages they
// colour: a filter that reads one expression wrongly shows up here.
TEST(PatternSearch, FixtureExpressionsFindWhatTheEngineFinds) {
    std::vector<std::u16string> sources;
    std::function<void(const Rule&, std::set<const Rule*>&)> collect =
        [&](const Rule& rule, std::set<const Rule*>& seen) {
            if (!seen.insert(&rule).second) return;
            // \G depends on where the caller's anchor is, which the engine alone cannot know.
            if (!rule.match.empty()) sources.push_back(rule.match);
            if (!rule.begin.empty()) sources.push_back(rule.begin);
            if (!rule.end.empty() && !rule.EndHasBackReferences()) sources.push_back(rule.end);
        };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(VORLITH_FIXTURES_DIR) / "bundles")) {
        if (entry.path().parent_path().filename() != "Syntaxes") continue;
        auto language = LoadLanguageFile(entry.path());
        if (!language) continue;
        std::set<const Rule*> seen;
        for (const auto& rule : language->ownedRules) collect(*rule, seen);
    }
    ASSERT_GT(sources.size(), 500u);
    const std::vector<std::u16string> lines = {
        u"#include <stdio.h> /* c */ int main(int argc, char** argv) { return 0x1F + 1.5e3; }\n",
        u"  def foo(a, b = {}) = @x ||= %w[a b] unless defined?(y) # note\n",
        u"x = /re+/i if y =~ /z/; puts <<~SQL, :sym, 'q', \"#{a}\" && b?\n",
        u"\tconst f = async (x) => `t${x}` ?? obj?.a; // c\n",
        u"<!DOCTYPE html><p class=\"a\" onclick='f()'>&amp; &#x27; <br/></p><!-- c -->\n",
        u"# Title *em* __b__ [l](http://x \"t\") `code` > quote\n",
        u"class A(B): @dec\n    async def f(self, *a, **k) -> None: return r'\\d' f\"{x!r}\"\n",
        u"é日本 \u212Aelvin ß \t end",
    };
    for (const auto& source : sources)
        if (source.find(u"\\G") == source.npos) ExpectEngineAnswers(source, lines);
}

// Nesting deeper than grammars use gets no filter (the readers stop instead of
// recursing without bound), and the engine still answers.
TEST(PatternSearch, DeepNestingIsLeftToTheEngine) {
    std::u16string source;
    for (int i = 0; i < 1000; ++i) source += u"(?:";
    source += u"ab" + std::u16string(1000, u')');
    EXPECT_FALSE(MatchStartFilter::Create(source));
    const std::u16string words =
        u"\\b" + std::u16string(3000, u'(') + u"ab" + std::u16string(3000, u')') + u"\\b";
    EXPECT_FALSE(WordListPrefilter::Create(words));
    auto pattern = libkel_onig::CreatePattern(source, kGrammarPatternOptions);
    ASSERT_TRUE(pattern);
    PatternSearch search(pattern);
    const std::u16string text = u"x ab";
    ASSERT_TRUE(search.Search(NewTextStamp(), text.data(), text.size(), 0, text.size(), false));
    EXPECT_EQ(search.Start(), 2);
}
