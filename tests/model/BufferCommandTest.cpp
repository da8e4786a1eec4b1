/*
 * Tests buffer command records: the inverse that each kind produces, the splitting of inserted
 * text into records at line ends, and Buffer::Apply running a list between ApplyBegin and ApplyEnd
 * signals. Positions are written {column, line}, and records are compared through the text form
 * Describe gives them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/model/Buffer.h"
#include "src/model/BufferCommand.h"

using namespace Vorlith::Model;

namespace {

using Kind = BufferCommandKind;

// Writes each record as KIND(text|oldText)@line:column followed by a space; text is narrowed unit
// by unit, which is enough for the ASCII these cases use.
std::string Describe(const BufferCommandList& records) {
    std::string out;
    for (const auto& r : records) {
        std::string text(r->text.begin(), r->text.end());
        std::string oldText(r->oldText.begin(), r->oldText.end());
        out += std::string(BufferCommandKindName(r->kind)) + "(" + text + "|" + oldText + ")@" +
               std::to_string(r->line) + ":" + std::to_string(r->column) + " ";
    }
    return out;
}

}  // namespace

TEST(BufferCommandTest, InversesOfEveryKind) {
    struct Case {
        Kind kind;
        const char16_t* text;
        const char16_t* oldText;
        std::string inverse;
    };
    const std::vector<Case> cases = {
        {Kind::Insert, u"ab", u"", "DELETE(ab|)@2:5 "},
        {Kind::Update, u"xy", u"ab", "DELETE(xy|)@2:5 INSERT(ab|)@2:5 "},
        {Kind::Delete, u"ab", u"", "INSERT(ab|)@2:5 "},
        {Kind::InsertLine, u"ab", u"", "DELETE_LINE(ab|)@2:5 "},
        {Kind::UpdateLine, u"new", u"old", "UPDATE_LINE(old|new)@2:5 "},
        {Kind::DeleteLine, u"ab", u"", "INSERT_LINE(ab|)@2:5 "},
        {Kind::LineBreak, u"", u"", "JOIN(|)@3:0 "},
        {Kind::Join, u"", u"", "LINE_BREAK(|)@1:5 "},
        {Kind::Replace, u"new", u"old", "REPLACE(old|new)@2:5 "},
        {static_cast<Kind>(42), u"", u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BufferCommandKindName(c.kind));
        BufferCommandList inverse;
        AppendInverse(*MakeBufferCommand(c.kind, {5, 2}, c.text, c.oldText), inverse);
        EXPECT_EQ(Describe(inverse), c.inverse);
    }
}

TEST(BufferCommandTest, UndoingABreakThenInsertDeletesThenJoins) {
    auto buffer = std::make_shared<Buffer>(Buffer::kNewDocument);
    buffer->InsertText({0, 0}, u"abcdef");
    const BufferCommandList records = {MakeBufferCommand(Kind::LineBreak, {3, 0}),
                                       MakeBufferCommand(Kind::Insert, {0, 1}, u"x")};
    buffer->Apply(records);
    EXPECT_EQ(buffer->GetText(), u"abc\nxdef");
    const BufferCommandList inverse = BuildInverse(records);
    EXPECT_EQ(Describe(inverse), "DELETE(x|)@1:0 JOIN(|)@1:0 ");
    buffer->Apply(inverse);
    EXPECT_EQ(buffer->GetText(), u"abcdef");
    EXPECT_EQ(buffer->GetLineCount(), 1u);
}

TEST(BufferCommandTest, InsertRecordsSplitAtLineEnds) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string records;
        BufferPosition end;
    };
    const std::vector<Case> cases = {
        {"line feed", u"ab\ncd", "INSERT(ab|)@2:5 LINE_BREAK(|)@2:7 INSERT(cd|)@3:0 ", {2, 3}},
        {"CR LF", u"ab\r\ncd", "INSERT(ab|)@2:5 LINE_BREAK(|)@2:7 INSERT(cd|)@3:0 ", {2, 3}},
        {"lone CR",
         u"ab\rcd\r",
         "INSERT(ab|)@2:5 LINE_BREAK(|)@2:7 INSERT(cd|)@3:0 "
         "LINE_BREAK(|)@3:2 ",
         {0, 4}},
        {"CR CR LF", u"\r\r\n", "LINE_BREAK(|)@2:5 LINE_BREAK(|)@3:0 ", {0, 4}},
        {"end-of-file mark ends a run and is dropped",
         u"ab" + std::u16string(1, kEndOfFileMark) + u"cd",
         "INSERT(ab|)@2:5 INSERT(cd|)@2:7 ",
         {9, 2}},
        {"NUL ends the text", std::u16string(u"ab\0cd", 5), "INSERT(ab|)@2:5 ", {7, 2}},
        {"empty", u"", "", {5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InsertRecords result = BuildInsertRecords({5, 2}, c.text);
        EXPECT_EQ(Describe(result.records), c.records);
        EXPECT_EQ(result.end, c.end);
    }
}

TEST(BufferCommandTest, ApplyBracketsRecordsAndSkipsUnknownKinds) {
    Buffer buffer(Buffer::kNewDocument);
    std::vector<std::uint32_t> codes;
    buffer.GetBufferSignal().connect([&](std::uint32_t code, void* argument) {
        EXPECT_EQ(argument, nullptr);
        codes.push_back(code);
    });
    // static_cast<Kind>(9) is skipped as an unknown kind; Replace at 0:0 turns "a" into "xyz",
    // giving "xyzb".
    buffer.Apply({MakeBufferCommand(Kind::Insert, {0, 0}, u"ab"),
                  MakeBufferCommand(static_cast<Kind>(9), {0, 0}, u"zz"),
                  MakeBufferCommand(Kind::Replace, {0, 0}, u"xyz", u"a")});
    EXPECT_EQ(buffer.GetText(), u"xyzb");
    // The whole list raises one bracketing pair and no signal per record.
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{ApplyBegin, ApplyEnd}));

    // A record on a missing line stops the list; ApplyEnd still closes it.
    codes.clear();
    EXPECT_THROW(buffer.Apply({MakeBufferCommand(Kind::Insert, {0, 5}, u"q"),
                               MakeBufferCommand(Kind::Insert, {0, 0}, u"q")}),
                 Vorlith::Tool::PartitionListException);
    // The text is unchanged, because nothing from the failing list was applied.
    EXPECT_EQ(buffer.GetText(), u"xyzb");
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{ApplyBegin, ApplyEnd}));
}
