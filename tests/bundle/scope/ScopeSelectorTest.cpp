#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "src/bundle/scope/ScopeSelector.h"
#include "src/bundle/scope/ScopeSelectorItem.h"
#include "src/bundle/scope/ScopeSelectorSelection.h"
#include "src/bundle/scope/ScopeSelectorTraverser.h"
#include "veraz/Utf.h"

using namespace Vorlith::Tool;

namespace {

std::string Printed(std::u16string_view text) {
    return veraz::Utf16ToUtf8(ToString(ParseSelector(text)));
}

}  // namespace

TEST(ScopeSelector, MatchesWithRankAndScore) {
    struct Case {
        std::u16string selector;
        std::u16string path;
        bool matched;
        std::uint32_t rank;
        std::uint32_t score;
    };
    const std::u16string cMeta = u"source.c meta.block string.quoted";
    const Case cases[] = {
        {u"string", cMeta, true, 2, 1},
        {u"meta.block string", cMeta, true, 1, 1},
        {u"source.c string", cMeta, false, 0, 0},  // not adjacent in the path
        {u"source.c meta", cMeta, true, 0, 1},
        {u"string.quoted.double", cMeta, false, 0, 0},
        {u"comment, string", u"source.c string.quoted", true, 1, 1},
        // A higher rank wins over the order of the alternatives.
        {u"source, string", u"source.c string.quoted", true, 1, 1},
        {u"(string | comment) constant", u"source.x comment.line constant.numeric", true, 1, 1},
        {u"source.c - string", u"source.c string.quoted", true, 0, 1},  // exclusions ignored
        {u"string", u"strings.x", true, 0, 1},                          // plain prefix test
        {u"", u"source.c string", true, 0, 0},
        {u"", u"", true, 0, 0},
        {u"()", u"", true, 0, 0},  // nothing valid: the empty selector
        {u"string", u"", false, 0, 0},
        {u"a b c", u"a b", false, 0, 0},  // the path runs out
        {u"b", u"  a   b ", true, 1, 1},  // stray spaces in a path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(u"'" + c.selector + u"' on '" + c.path + u"'"));
        const ScopeMatchState state = MatchSelector(ParseSelector(c.selector), c.path);
        EXPECT_EQ(state.matched, c.matched);
        EXPECT_EQ(state.rank, c.rank);
        EXPECT_EQ(state.score, c.score);
    }
}

// Paths too deep to split on the stack take the elements' own Match.
TEST(ScopeSelector, DeepPathsMatchTheSameWay) {
    for (int depth : {3, 64, 65, 200}) {
        SCOPED_TRACE(depth);
        std::u16string path;
        for (int i = 0; i < depth; ++i) {
            path += (i ? u" n" : u"n") + veraz::Utf8ToUtf16(std::to_string(i));
        }
        const auto last = veraz::Utf8ToUtf16(std::to_string(depth - 1));
        const auto nextToLast = veraz::Utf8ToUtf16(std::to_string(depth - 2));
        ScopeMatchState state =
            MatchSelector(ParseSelector(u"x, n" + nextToLast + u" n" + last + u", n0"), path);
        EXPECT_TRUE(state.matched);
        EXPECT_EQ(state.rank, static_cast<std::uint32_t>(depth - 2));
        EXPECT_EQ(state.score, 1u);
        EXPECT_FALSE(MatchSelector(ParseSelector(u"n0 x"), path).matched);
    }
}

TEST(ScopeSelector, ParsesAndPrints) {
    struct Case {
        std::u16string text;
        std::string printed;
        std::size_t alternatives;
    };
    const Case cases[] = {
        {u"source.c  meta.block ", "source.c meta.block", 1},
        // "," separates alternatives at the top level, acts like "|" inside parentheses.
        {u"comment,string", "comment, string", 2},
        {u"(a, b) c", "( a |b ) c", 1},
        {u"(string | comment) constant", "( string |comment ) constant", 1},
        {u"a | b", "a, b", 2},
        {u"source.c - string", "source.c - string", 1},
        {u"source - (string | comment) x", "source - ( string |comment ) x", 1},
        {u"- string", " - string", 1},
        {u"text.html-basic a-b", "text.html-basic a-b", 1},  // "-" inside names
        // Unbalanced parentheses.
        {u"(a | b", "( a |b )", 1},
        {u"a) b", "a, b", 2},
        {u"a ((b)", "a ( ( b ) )", 1},
        // Empty pieces vanish.
        {u"", "", 0},
        {u"  ,, | ", "", 0},
        {u"() (|) a", "a", 1},
        {u"a,,b", "a, b", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.text));
        EXPECT_EQ(Printed(c.text), c.printed);
        EXPECT_EQ(ParseSelector(c.text).size(), c.alternatives);
    }
}

TEST(ScopeSelector, StructureAndTopElement) {
    const ScopeSelector selector = ParseSelector(u"(string.quoted | comment) x - y, - z, keyword");
    ASSERT_EQ(selector.size(), 3u);
    const ScopeSelectorGroup& first = *selector[0];
    ASSERT_EQ(first.Elements().size(), 2u);
    ASSERT_EQ(first.Exclusions().size(), 1u);
    auto selection = std::dynamic_pointer_cast<ScopeSelectorSelection>(first.Elements()[0]);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->Alternatives().size(), 2u);

    // The first name of each alternative, as a theme files its entries.
    const ScopeSelectorItem* top = ScopeTopElementGetter::Get(first);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Name(), u"string.quoted");
    EXPECT_EQ(ScopeTopElementGetter::Get(*selector[1]), nullptr);  // exclusions only
    ASSERT_TRUE(ScopeTopElementGetter::Get(*selector[2]));
    EXPECT_EQ(ScopeTopElementGetter::Get(*selector[2])->Name(), u"keyword");

    // A selection matches one name through any alternative; a group matches one
    // name through any of its elements.
    EXPECT_TRUE(selection->Matches(u"comment.line"));
    EXPECT_FALSE(selection->Matches(u"constant"));
    EXPECT_TRUE(first.Matches(u"x.y"));
}

// Each element prints its structure, and each child is handed to a traverser.
TEST(ScopeSelector, TraversersAndElementMatch) {
    struct Names : ScopeSelectorTraverser {
        std::vector<std::u16string> seen;
        void Visit(const ScopeSelectorItem& item) override { seen.push_back(item.Name()); }
        void Visit(const ScopeSelectorSelection& s) override { s.TraverseElements(*this); }
        void Visit(const ScopeSelectorGroup& g) override { g.TraverseElements(*this); }
        using ScopeSelectorTraverser::Visit;
    };
    const ScopeSelector selector = ParseSelector(u"(a | b c) x - y (z)");
    ASSERT_EQ(selector.size(), 1u);
    Names elements;
    selector[0]->TraverseElements(elements);
    EXPECT_EQ(elements.seen, (std::vector<std::u16string>{u"a", u"b", u"c", u"x"}));
    Names exclusions;
    selector[0]->TraverseExclusions(exclusions);
    EXPECT_EQ(exclusions.seen, (std::vector<std::u16string>{u"y", u"z"}));

    // A single name or alternation tests the first name of the path.
    const ScopeSelectorItem item(u"string");
    ScopeMatchState state{u"string.quoted source", false, 0, 0};
    item.Match(state);
    EXPECT_TRUE(state.matched);
    EXPECT_EQ(state.score, 1u);
    state.name = u"source string";
    item.Match(state);
    EXPECT_FALSE(state.matched);
    EXPECT_EQ(state.score, 0u);
    state.name = u"";
    state.score = 5;
    item.Match(state);  // the path ran out: left as it was
    EXPECT_EQ(state.score, 5u);
}

// Every "scope" string of the real bundles and themes prints back to a text
// that parses to the same selector.
TEST(ScopeSelector, RealSelectorsPrintStably) {
    const std::regex scopeKey(R"(<key>scope</key>\s*<string>([^<]*)</string>)");
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VORLITH_FIXTURES_DIR)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path());
        std::stringstream content;
        content << file.rdbuf();
        const std::string text = content.str();
        for (std::sregex_iterator it(text.begin(), text.end(), scopeKey), end; it != end; ++it) {
            std::string scope = (*it)[1];
            for (auto [escaped, plain] : {std::pair{"&amp;", "&"}, {"&gt;", ">"}, {"&lt;", "<"}}) {
                for (std::size_t at; (at = scope.find(escaped)) != std::string::npos;) {
                    scope.replace(at, std::string(escaped).size(), plain);
                }
            }
            SCOPED_TRACE(scope);
            const std::u16string printed = ToString(ParseSelector(veraz::Utf8ToUtf16(scope)));
            EXPECT_EQ(veraz::Utf16ToUtf8(ToString(ParseSelector(printed))),
                      veraz::Utf16ToUtf8(printed));
            ++count;
        }
    }
    EXPECT_GT(count, 100u);
}
