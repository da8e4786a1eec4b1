#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/bundle/grammar/GrammarList.h"
#include "src/bundle/scope/BufferText.h"
#include "src/bundle/scope/ScopeLineData.h"
#include "libkel_onig/Matcher.h"
#include "src/bundle/scope/ScopeProcessor.h"
#include "tests/bundle/GrammarJson.h"

using namespace Vorlith;
using Model::Scope;
using Model::ScopeLineData;

namespace {

// A grammar and a buffer processed with it.
struct Processed {
    Bundle::GrammarList grammars;
    std::shared_ptr<Bundle::Language> language;
    std::shared_ptr<Model::Buffer> buffer;

    Processed(const char* grammarJson, std::u16string_view text) {
        language = LanguageFromJson(grammarJson);
        grammars.Add(language);
        grammars.LinkAllGrammars();
        buffer = Tool::MakeBufferFromText(text);
        Tool::ScopeProcessor(*buffer).Process(0, language.get());
    }

    const ScopeLineData& Record(std::uint32_t line) const {
        return *ScopeLineData::Get(*buffer->GetLine(line));
    }

    // "start-end path" for each segment with text, joined by " | ".
    std::string Segments(std::uint32_t line) const {
        std::string result;
        for (const auto& segment : Record(line).root->children) {
            if (segment->length == 0) continue;
            if (!result.empty()) result += " | ";
            result += std::to_string(segment->column) + "-" + std::to_string(segment->End()) + " " +
                      veraz::Utf16ToUtf8(segment->GetName());
        }
        return result;
    }

    // The zero-length segments of a kind.
    std::vector<std::shared_ptr<Scope>> Markers(std::uint32_t line, std::uint32_t kind) const {
        std::vector<std::shared_ptr<Scope>> result;
        for (const auto& segment : Record(line).root->children)
            if (segment->length == 0 && (segment->kind & kind)) result.push_back(segment);
        return result;
    }
};

const char* kStrings = R"j({"scopeName": "s", "patterns": [
    {"begin": "(['\"|(*+])", "end": "\\1", "name": "str", "contentName": "in",
     "beginCaptures": {"1": {"name": "open"}}, "endCaptures": {"0": {"name": "close"}},
     "patterns": [{"match": "\\\\.", "name": "esc"}]},
    {"match": "\\w+", "name": "word"}]})j";

}  // namespace

// Paths, plain text and ties.

TEST(ScopeProcessor, PathsStartWithTheGrammarScope) {
    Processed p(kStrings, u"ab 'x\\'y' \n");
    EXPECT_EQ(p.Segments(0),
              "0-2 s word | 2-3 s | 3-4 s str open | 4-5 s str in | 5-7 s str in esc | "
              "7-8 s str in | 8-9 s str close | 9-11 s");
    // The empty last line has nothing to search: no segments, but its states.
    EXPECT_EQ(p.Segments(1), "");
    EXPECT_TRUE(p.Record(1).lineStart && p.Record(1).lineEnd);
}

TEST(ScopeProcessor, BackReferenceEndClosesOnlyAtTheSameDelimiter) {
    const struct {
        const char16_t* text;
        const char* segments;
    } cases[] = {
        {u"'a\"b'", "0-1 s str open | 1-4 s str in | 4-5 s str close"},
        // Delimiters that are expression metacharacters close at the same character.
        {u"|a|", "0-1 s str open | 1-2 s str in | 2-3 s str close"},
        {u"(a(", "0-1 s str open | 1-2 s str in | 2-3 s str close"},
        {u"*a+b*", "0-1 s str open | 1-4 s str in | 4-5 s str close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.text));
        Processed p(kStrings, c.text);
        EXPECT_EQ(p.Segments(0), c.segments);
    }
}

TEST(ScopeProcessor, EndPatternWinsATieAndEarlierRuleWinsAmongInner) {
    Processed p(R"j({"scopeName": "s", "patterns": [
        {"begin": "<", "end": "(?=x)", "name": "b", "patterns": [
            {"match": "x", "name": "first"}, {"match": "xy", "name": "second"}]},
        {"match": "y", "name": "why"}]})j",
                u"<xy\n<a\nxy");
    // At "x" the end (an empty look-ahead) closes the block before either inner rule.
    EXPECT_EQ(p.Segments(0), "0-1 s b | 1-2 s | 2-3 s why | 3-4 s");
    // A line inside the block with no match is one plain segment in the block's path.
    EXPECT_EQ(p.Segments(1), "0-1 s b | 1-3 s b");
    EXPECT_EQ(p.Segments(2), "0-1 s | 1-2 s why");
}

TEST(ScopeProcessor, IncludesKeepTheirOrderAndBlocksNestInThemselves) {
    // "words" reaches itself and, through $self, the rules before it; each is
    // tried once, in its first place, and "(" nests the block inside itself.
    Processed p(R"j({"scopeName": "s", "patterns": [
        {"include": "#parens"}, {"include": "#words"}, {"match": "\\w+\\(", "name": "call"}],
        "repository": {
            "parens": {"begin": "\\(", "end": "\\)", "name": "p",
                       "patterns": [{"include": "#parens"}, {"include": "#words"}]},
            "words": {"patterns": [{"match": "\\w+", "name": "w"}, {"include": "#words"},
                                   {"include": "$self"}]}}})j",
                u"f(a(b)c)");
    EXPECT_EQ(p.Segments(0),
              "0-1 s w | 1-2 s p | 2-3 s p w | 3-4 s p p | 4-5 s p p w | 5-6 s p p | "
              "6-7 s p w | 7-8 s p");
}

TEST(ScopeProcessor, MultiLineBlocksAndLineStates) {
    Processed p(kStrings, u"a 'b\nc\nd' e");
    EXPECT_EQ(p.Segments(1), "0-2 s str in");
    const auto begin = p.Markers(0, Model::kScopeBlockBegin);
    ASSERT_EQ(begin.size(), 1u);
    EXPECT_EQ(begin[0]->kind, Model::kScopeBlockBegin | Model::kScopeMultiLine);
    EXPECT_EQ(begin[0]->column, 3u);
    EXPECT_EQ(begin[0]->depth, 0);

    // The end match carries bit 32 as well; its marker sits at its start, outside the block.
    const auto& line2 = p.Record(2).root->children;
    const auto end = std::find_if(line2.begin(), line2.end(),
                                  [](const auto& s) { return s->kind & Model::kScopeEnd; });
    ASSERT_NE(end, line2.end());
    EXPECT_TRUE((*end)->kind & Model::kScopeMultiLine);
    const auto endMarker = p.Markers(2, Model::kScopeBlockEnd);
    ASSERT_EQ(endMarker.size(), 1u);
    EXPECT_EQ(endMarker[0]->column, 1u);

    // The line states carry the open blocks and the path the next line continues in.
    const ScopeLineData& middle = p.Record(1);
    ASSERT_EQ(middle.lineStart->GetOpenBlocks().size(), 1u);
    EXPECT_EQ(middle.lineStart->GetName(), u"s str in");
    const auto block = middle.lineStart->GetOpenBlocks()[0];
    EXPECT_EQ(block, middle.lineEnd->GetOpenBlocks().at(0));
    EXPECT_TRUE(block->IsComplete());
    EXPECT_EQ(block->beginLine, p.buffer->GetLine(0));
    EXPECT_EQ(block->endLine, p.buffer->GetLine(2));
    EXPECT_EQ(block->endColumn, 2u);
    EXPECT_EQ(block->depth, 10);
    EXPECT_EQ(*block->path, u"s str");
    EXPECT_TRUE(p.Record(2).lineEnd->GetOpenBlocks().empty());
}

// Captures.

TEST(ScopeProcessor, NestedAndCrossingCaptures) {
    Processed p(R"j({"scopeName": "s", "patterns": [
        {"match": "((a)(b))(c)", "name": "m", "captures": {
            "0": {"name": "zero"}, "1": {"name": "one"}, "2": {"name": "two"},
            "4": {"name": "four"}, "9": {"name": "missing"}}},
        {"match": "(xy)z", "name": "n", "captures": {"1": {"name": "first"}}},
        {"match": "q(r)?", "captures": {"1": {"name": "absent"}}}]})j",
                u"abc xyz q");
    EXPECT_EQ(p.Segments(0),
              "0-1 s m zero one two | 1-2 s m zero one | 2-3 s m zero four | 3-4 s | "
              "4-6 s n first | 6-7 s n | 7-8 s | 8-9 s");
}

TEST(ScopeProcessor, CaptureCrossingAnotherIsDropped) {
    Processed p(R"j({"scopeName": "s", "patterns": [
        {"match": "(?=(ab))(a(bc))x", "name": "m", "captures": {
            "1": {"name": "one"}, "3": {"name": "crossing"}, "4": {"name": "beyond"}}},
        {"match": "(ab)(c)", "captures": {"0": {"name": "all"}, "2": {"name": "c"}, "1": {"name": "ab"}}}]})j",
                u"abcx\nabc");
    EXPECT_EQ(p.Segments(0), "0-2 s m one | 2-4 s m | 4-5 s");
    // Captures are placed by position, not by their order in the list.
    EXPECT_EQ(p.Segments(1), "0-2 s all ab | 2-3 s all c");
}

// Progress and bounds.

TEST(ScopeProcessor, EmptyMatchesAndSelfCyclesEnd) {
    Processed p(R"j({"scopeName": "s", "patterns": [
        {"include": "$self"}, {"match": "(?=b)", "name": "empty"},
        {"begin": "(?=c)", "end": "(?=c)", "name": "loop"},
        {"include": "#r"}],
        "repository": {"r": {"patterns": [{"include": "#r"}, {"include": "$self"}]}}})j",
                u"abcd");
    // The empty match is stored at b and the position steps over b; the block that
    // opens and closes in place is left open after a bounded number of steps.
    EXPECT_EQ(p.Segments(0), "0-1 s | 1-2 s | 2-4 s loop");
    EXPECT_EQ(p.Markers(0, Model::kScopeMatch).size(), 1u);
}

TEST(ScopeProcessor, LongLinesAreColouredUpToTheBound) {
    std::u16string text(Tool::kMaxColouredColumn - 1, u' ');
    text += u"ab 'cd";
    Processed p(kStrings, text);
    const auto& segments = p.Record(0).root->children;
    const auto last = segments.back();
    EXPECT_EQ(last->column, Tool::kMaxColouredColumn);
    EXPECT_EQ(last->End(), text.size());
    EXPECT_EQ(last->GetName(), u"s");  // the word was cut at the bound; the rest is plain
}

// Grammar features beyond single rules.

TEST(ScopeProcessor, SearchStartAnchorHoldsOnlyWhereTheBlockBegan) {
    // The outer block closes as soon as anything follows its begin: on the next
    // line that is at column 0, so the quote there is matched by the root.
    Processed p(R"j({"scopeName": "s", "patterns": [
        {"begin": "(?=//)", "end": "(?!\\G)", "name": "wrap", "patterns": [
            {"begin": "//", "end": "\\n", "name": "comment"}]},
        {"match": "'", "name": "quote"}]})j",
                u"//x\n'y");
    EXPECT_EQ(p.Segments(0), "0-2 s wrap comment | 2-3 s wrap comment | 3-4 s wrap comment");
    EXPECT_EQ(p.Segments(1), "0-1 s quote | 1-2 s");
}

TEST(ScopeProcessor, RepositoriesInsideRulesAndBaseIncludes) {
    Processed p(R"j({"scopeName": "s", "patterns": [
        {"begin": "<", "end": ">", "name": "tag", "patterns": [{"include": "#inner"}],
         "repository": {"inner": {"match": "x", "name": "inner"}}},
        {"begin": "\\[", "end": "\\]", "name": "list", "patterns": [{"include": "$base"}]},
        {"include": "#inner"}],
        "repository": {"inner": {"match": "x", "name": "outer"}}})j",
                u"x<x>[x<x>]");
    EXPECT_EQ(p.Segments(0),
              "0-1 s outer | 1-2 s tag | 2-3 s tag inner | 3-4 s tag | 4-5 s list | "
              "5-6 s list outer | 6-7 s list tag | 7-8 s list tag inner | 8-9 s list tag | "
              "9-10 s list");
}

TEST(ScopeProcessor, CapturedTextInScopeNames) {
    Processed p(R"j({"scopeName": "s", "patterns": [
        {"match": "<(\\w+)(\\.x)?>", "name": "tag.$1.${1:/upcase}.$2.$9",
         "captures": {"1": {"name": "name.${1:/downcase}"}}}]})j",
                u"<Ab>");
    EXPECT_EQ(p.Segments(0), "0-1 s tag.Ab.AB.. | 1-3 s tag.Ab.AB.. name.ab | 3-4 s tag.Ab.AB..");
}

TEST(ScopeProcessor, ExpandEndSourceEscapesTheGroupText) {
    auto pattern = libkel_onig::CreatePattern(u"(.)(x)?");
    const std::u16string text = u"$";
    auto matcher = libkel_onig::Matcher::Create(pattern, text);
    ASSERT_TRUE(matcher->Find());
    EXPECT_EQ(Tool::ExpandEndSource(u"\\1\\2\\\\1\\s", *matcher), u"\\$\\\\1\\s");
}

// Re-processing after edits.

TEST(ScopeProcessor, RangeAndBlockEntryPoints) {
    Processed p(kStrings, u"a 'b\nc\nd' e\nf");
    Tool::ScopeProcessor processor(*p.buffer);
    Bundle::Rule* root = p.language->rootRule.get();
    const auto block = p.Record(1).lineStart->GetOpenBlocks().at(0);

    // An edit inside the block that keeps its structure: the inside is re-coloured
    // and the block is still open where its end match starts.
    p.buffer->InsertText({0, 1}, u"x");
    EXPECT_EQ(p.Segments(1), "0-3 s str in");  // the segment grew with the insertion
    EXPECT_EQ(processor.Process(block), Tool::kProcessStillOpen);
    EXPECT_EQ(p.Segments(1), "0-3 s str in");
    EXPECT_EQ(p.Segments(2), "0-1 s str in | 1-2 s str close | 2-3 s | 3-4 s word | 4-5 s");
    EXPECT_EQ(p.buffer->GetLine(1)->GetDirty() & Model::kLineStaleScopes, 0u);

    // A quote typed inside closes the block early.
    p.buffer->InsertText({1, 1}, u"'");
    const auto stale = p.Record(1).lineStart->GetOpenBlocks().at(0);
    EXPECT_EQ(processor.Process(stale), Tool::kProcessClosedEarly);
    EXPECT_EQ(p.Segments(1), "0-1 s str in | 1-2 s str close | 2-3 s word | 3-4 s");

    // The range entry point: 0 when nothing is left open, 1 when a block is.
    EXPECT_EQ(processor.Process(3, 3, 0, 1, root), Tool::kProcessDone);
    EXPECT_EQ(p.Segments(3), "0-1 s word");
    p.buffer->InsertText({0, 3}, u"'");
    EXPECT_EQ(processor.Process(3, 3, 0, 2, root), Tool::kProcessStillOpen);
    EXPECT_EQ(processor.Process(9, 9, 0, 1, root), Tool::kProcessMissing);
    EXPECT_EQ(processor.Process(nullptr), Tool::kProcessMissing);
    // Once the line holding its begin marker is coloured again, the block is stale.
    EXPECT_EQ(processor.Process(0, 0, 0, p.buffer->GetLine(0)->GetLength(), root),
              Tool::kProcessStillOpen);
    EXPECT_FALSE(block->IsAlive());
    EXPECT_EQ(processor.Process(block), Tool::kProcessMissing);
}

TEST(ScopeLineData, DeletedTextLeavesTheSegments) {
    Processed p(kStrings, u"ab cd ef");
    p.buffer->DeleteText({1, 0}, 4);  // "b cd" goes: "a" and " ef" stay
    EXPECT_EQ(p.Segments(0), "0-1 s word | 1-2 s | 2-4 s word");
}

TEST(ScopeProcessor, NestingStopsAtTheBound) {
    Processed p(R"j({"scopeName": "s", "patterns": [
        {"begin": "\\(", "end": "\\)", "name": "p", "patterns": [{"include": "$self"}]}]})j",
                std::u16string(Tool::kMaxOpenBlocks + 20, u'(') + u"\n)x");
    EXPECT_EQ(p.Record(0).lineEnd->GetOpenBlocks().size(), Tool::kMaxOpenBlocks);
    // The brackets past the bound are plain text; the first ")" closes the innermost block.
    EXPECT_EQ(p.Record(1).lineEnd->GetOpenBlocks().size(), Tool::kMaxOpenBlocks - 1);
}
