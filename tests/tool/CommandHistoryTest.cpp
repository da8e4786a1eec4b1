/*
 * Drives CommandHistory through a FakeEditView. Commands are run and recorded with
 * ExecuteAndRecord, then Undo and Redo move a position through the entries and set the view's
 * modified flag by comparing that position with the point given to MarkSaved. Commands issued
 * between BeginBatch and the matching outermost EndBatch are recorded together as one entry.
 * JournalCommand logs its runs to show the order in which a batch redoes and undoes; the random
 * test checks that thousands of mixed edits undo back to the original text and redo to the edited
 * one.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "src/tool/CommandHistory.h"
#include "src/tool/DeleteCommand.h"
#include "src/tool/InsertCommand.h"
#include "tests/tool/FakeEditView.h"

using namespace Vorlith::Model;
using namespace Vorlith::Tool;

namespace {

using Kind = BufferCommandKind;

// Types `text` at the end of line 0 as one recorded command.
void Type(FakeEditView& view, std::u16string_view text) {
    const Line* line = view.buffer->GetLine(0);
    const auto column = static_cast<std::uint32_t>(line->GetContent().size());
    auto command = std::make_shared<InsertCommand>();
    command->AddRecord(MakeBufferCommand(Kind::Insert, {column, 0}, std::u16string(text)));
    command->SetRange({1, 0, column, 0, column});
    ExecuteAndRecord(view.Context(), command);
}

// A command that notes its runs in a shared journal.
class JournalCommand : public Command {
public:
    JournalCommand(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}
    // Redo and Undo only append to the journal and never touch the buffer, so the journal shows
    // the order of runs alone.
    void Redo(EditContext&) override { m_journal.push_back("redo " + m_name); }
    void Undo(EditContext&) override { m_journal.push_back("undo " + m_name); }
    void Dump() const override {}

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

}  // namespace

TEST(CommandHistoryTest, UndoRedoAndANewCommandDropsTheUndoneOnes) {
    FakeEditView view;
    Type(view, u"hello");
    Type(view, u" world");
    EXPECT_TRUE(view.modified);
    view.history.Undo(view.Context());
    EXPECT_EQ(view.buffer->GetText(), u"hello");
    EXPECT_TRUE(view.history.CanRedo());

    // A new command after an undo drops the undone " world" entry, so two entries remain and the
    // Redo below finds nothing to redo.
    Type(view, u" there");
    EXPECT_EQ(view.history.GetEntries().size(), 2u);
    view.history.Redo(view.Context());  // nothing left to redo
    EXPECT_EQ(view.buffer->GetText(), u"hello there");

    view.history.Undo(view.Context());
    view.history.Undo(view.Context());
    // The third Undo is one more than there are entries; it must leave the text empty and the flag
    // clear.
    view.history.Undo(view.Context());  // at position 0: nothing but the flag
    EXPECT_EQ(view.buffer->GetText(), u"");
    EXPECT_EQ(view.history.GetPosition(), 0u);
    EXPECT_FALSE(view.modified);
    EXPECT_TRUE(view.history.CheckInvariant());
}

TEST(CommandHistoryTest, SavePointDecidesTheModifiedFlag) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // "type", "undo", "redo", "save"
        bool modified;
    };
    // "save" calls MarkSaved and clears the flag as a real save would. In "save point dropped" the
    // save is at position 2; two undos reach 0, and two new types return to position 2 with
    // different entries, so the text is still modified. In "save after undo" the point is 1, the
    // new type drops entry 2, and undoing it returns to 1 unmodified.
    const std::vector<Case> cases = {
        {"save, edit, undo", {"type", "save", "type", "undo"}, false},
        {"save, edit, undo, redo", {"type", "save", "type", "undo", "redo"}, true},
        {"undo past the save point", {"type", "save", "undo"}, true},
        {"a fresh document", {"type", "undo"}, false},
        {"undo at position 0", {"undo"}, false},
        {"save after undo, then edit keeps the point",
         {"type", "type", "undo", "save", "type", "undo"},
         false},
        // The saved text is dropped with the undone entries: returning to the
        // same position must not read as unmodified.
        {"save point dropped", {"type", "type", "save", "undo", "undo", "type", "type"}, true},
        {"save point dropped, then undo", {"type", "save", "undo", "type", "undo"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEditView view;
        for (const std::string& step : c.steps) {
            if (step == "type") Type(view, u"x");
            if (step == "undo") view.history.Undo(view.Context());
            if (step == "redo") view.history.Redo(view.Context());
            if (step == "save") {
                view.history.MarkSaved();
                view.modified = false;
            }
        }
        EXPECT_EQ(view.modified, c.modified);
        EXPECT_TRUE(view.history.CheckInvariant());
    }
}

TEST(CommandHistoryTest, NestedBatchBecomesOneEntry) {
    FakeEditView view;
    std::vector<std::string> journal;
    view.history.BeginBatch();
    view.history.BeginBatch();
    // The commands run at once, as the journal shows, but are held until the outer batch closes.
    ExecuteAndRecord(view.Context(), std::make_shared<JournalCommand>("a", journal));
    view.history.EndBatch();
    ExecuteAndRecord(view.Context(), std::make_shared<JournalCommand>("b", journal));
    EXPECT_TRUE(view.history.GetEntries().empty());  // recorded only when the batch closes
    view.history.EndBatch();
    EXPECT_EQ(view.history.GetEntries().size(), 1u);
    EXPECT_EQ(view.history.GetPosition(), 1u);

    view.history.Undo(view.Context());
    view.history.Redo(view.Context());
    // Undo runs the batch's commands in reverse and Redo runs them in their original order.
    EXPECT_EQ(journal, (std::vector<std::string>{"redo a", "redo b", "undo b", "undo a", "redo a",
                                                 "redo b"}));
}

TEST(CommandHistoryTest, EmptyAndUnmatchedBatchesLeaveTheHistoryAlone) {
    FakeEditView view;
    Type(view, u"x");
    view.history.BeginBatch();
    view.history.EndBatch();
    // An unmatched EndBatch must leave the depth at zero, not wrap it or leave a batch open that
    // would swallow the next command.
    view.history.EndBatch();  // without a matching BeginBatch
    EXPECT_EQ(view.history.GetEntries().size(), 1u);
    EXPECT_EQ(view.history.GetBatchDepth(), 0u);
    Type(view, u"y");
    EXPECT_EQ(view.history.GetEntries().size(), 2u);  // not swallowed by a stale batch
    EXPECT_TRUE(view.history.CheckInvariant());
}

// Thousands of random edits through commands, then undo all and redo all.
TEST(CommandHistoryTest, RandomEditsUndoAndRedoCompletely) {
    // A fixed seed keeps the edit sequence the same on every run.
    std::mt19937 random(42);
    // pick(n) returns a value from 0 to n inclusive.
    auto pick = [&](std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n)(random);
    };
    auto word = [&] {
        static constexpr char16_t kUnits[] = u"abcxyz 日本";
        std::u16string text;
        // Words are 0 to 3 units long, so some inserts and replacements carry empty text.
        for (std::uint32_t n = pick(3); n > 0; --n) text.push_back(kUnits[pick(9)]);
        return text;
    };

    FakeEditView view;
    // 300 starting lines give edits room to spread over the buffer.
    for (std::uint32_t i = 0; i < 300; ++i) view.buffer->InsertLine(i, u"line " + word());
    const std::u16string original = view.buffer->GetText();
    const std::uint32_t originalLines = view.buffer->GetLineCount();

    for (int step = 0; step < 3000; ++step) {
        Buffer& buffer = *view.buffer;
        const std::uint32_t count = buffer.GetLineCount();
        const std::uint32_t line = pick(count - 1);
        const std::u16string content(buffer.GetLine(line)->GetContent());
        const auto length = static_cast<std::uint32_t>(content.size());
        const std::uint32_t column = pick(length);
        // Column and span stay within the chosen line, so Delete and Replace remove only text that
        // exists.
        const std::uint32_t span = pick(length - column);
        const std::u16string slice = content.substr(column, span);
        std::shared_ptr<BufferCommand> record;
        // pick(8) gives 0 to 8; 8 falls through to the default, a Replace.
        switch (pick(8)) {
            case 0:
                record = MakeBufferCommand(Kind::Insert, {column, line}, word());
                break;
            case 1: {
                const std::u16string text = word();
                // The old text is the part of the line the new text overwrites; substr stops at
                // the line end, so writing past the end records only what was there.
                record = MakeBufferCommand(Kind::Update, {column, line}, text,
                                           content.substr(column, text.size()));
                break;
            }
            case 2:
                record = MakeBufferCommand(Kind::Delete, {column, line}, slice);
                break;
            case 3:
                // pick(count) may equal the line count, inserting after the last line.
                record = MakeBufferCommand(Kind::InsertLine, {0, pick(count)}, word());
                break;
            case 4:
                record = MakeBufferCommand(Kind::UpdateLine, {0, line}, word(), content);
                break;
            case 5:
                // DeleteLine is skipped on a one-line buffer to keep at least one line; continue
                // skips the whole step.
                if (count == 1) continue;
                record = MakeBufferCommand(Kind::DeleteLine, {0, line}, content);
                break;
            case 6:
                record = MakeBufferCommand(Kind::LineBreak, {column, line});
                break;
            case 7: {
                if (line == 0) continue;
                // A Join needs a line above; the join point is that line's length, where the two
                // lines meet.
                const auto meet =
                    static_cast<std::uint32_t>(buffer.GetLine(line - 1)->GetContent().size());
                record = MakeBufferCommand(Kind::Join, {meet, line});
                break;
            }
            default:
                record = MakeBufferCommand(Kind::Replace, {column, line}, word(), slice);
                break;
        }
        std::shared_ptr<SimpleCommand> command;
        if (pick(1))
            command = std::make_shared<InsertCommand>();
        else
            command = std::make_shared<DeleteCommand>();
        command->AddRecord(record);
        // About one step in ten is wrapped in its own batch, so one-command batches are recorded
        // like the rest.
        const bool batched = pick(9) == 0;
        if (batched) view.history.BeginBatch();
        ExecuteAndRecord(view.Context(), command);
        if (batched) view.history.EndBatch();
        // The invariant is checked only every 500 steps to keep the test fast.
        if (step % 500 == 0) {
            ASSERT_TRUE(buffer.CheckInvariant()) << step;
        }
    }
    const std::u16string edited = view.buffer->GetText();
    const std::uint32_t editedLines = view.buffer->GetLineCount();
    // The edits must have changed the text, or the undo and redo comparisons would prove nothing.
    ASSERT_NE(edited, original);

    while (view.history.CanUndo()) view.history.Undo(view.Context());
    EXPECT_EQ(view.buffer->GetText(), original);
    EXPECT_EQ(view.buffer->GetLineCount(), originalLines);
    EXPECT_TRUE(view.buffer->CheckInvariant());
    // Undoing everything returns to position 0, which is where a history with no save counts as
    // unmodified.
    EXPECT_FALSE(view.modified);

    while (view.history.CanRedo()) view.history.Redo(view.Context());
    EXPECT_EQ(view.buffer->GetText(), edited);
    EXPECT_EQ(view.buffer->GetLineCount(), editedLines);
    EXPECT_TRUE(view.buffer->CheckInvariant());
    EXPECT_TRUE(view.modified);
}
