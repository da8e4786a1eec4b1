/*
 * Checks the command classes against a FakeEditView. SimpleCommand applies its buffer records in
 * order and their inverses in reverse, restores the caret it was given, and refreshes the view
 * once per run. InsertCommand and DeleteCommand bracket the same work with begin and end buffer
 * codes and report the range they touched. Journal listens to the buffer's line and buffer
 * signals, marks codes sent while the view's editing guard is held, and keeps the range or
 * position carried by the end codes. Further tests cover suspended notifications, guards released
 * after a throwing record, batch order and the log written by Dump.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/tool/BatchCommand.h"
#include "src/tool/DeleteCommand.h"
#include "src/tool/InsertCommand.h"
#include "src/tool/SimpleCommand.h"
#include "tests/tool/FakeEditView.h"
#include "tests/LogCapture.h"
#include "veraz/log/ozLog.h"

using namespace Vorlith::Model;
using namespace Vorlith::Tool;

namespace {

using Kind = BufferCommandKind;

// A view over a buffer holding `text`.
std::unique_ptr<FakeEditView> MakeView(std::u16string_view text) {
    auto view = std::make_unique<FakeEditView>();
    // The text is applied straight to the buffer, outside any command, so it forms the starting
    // state and nothing is recorded.
    view->buffer->Apply(BuildInsertRecords({0, 0}, text).records);
    return view;
}

CaretState Caret(std::uint32_t column, std::uint32_t line) {
    CaretState state;
    state.SetCaret({column, line});
    // A nonzero word makes the caret comparisons fail if a command copies only the position and
    // not the view's other words.
    state.words[7] = 99;  // the view's own words are copied too
    return state;
}

// Records line events as "kind@line" and buffer codes as "#code", noting
// whether the editing guard was held.
struct Journal {
    Journal(FakeEditView& view) {
        view.buffer->GetLineSignal().connect([this](LineEventArgs& e) {
            entries.push_back(std::to_string(static_cast<unsigned>(e.kind)) + "@" +
                              std::to_string(e.line));
        });
        view.buffer->GetBufferSignal().connect([this, &view](std::uint32_t code, void* argument) {
            entries.push_back("#" + std::to_string(code) + (view.editing.IsSet() ? "e" : ""));
            // The insert end code carries a pointer to the resulting EditRange.
            if (code == InsertEnd) range = *static_cast<EditRange*>(argument);
            if (code == DeleteEnd) {
                const auto* pair = static_cast<const std::uint32_t*>(argument);
                // The delete end code carries two numbers, line first and column second, turned
                // here into a BufferPosition of column then line.
                deletedAt = {pair[1], pair[0]};
            }
        });
    }
    std::vector<std::string> entries;
    EditRange range;
    BufferPosition deletedAt;
};

}  // namespace

TEST(CommandTest, SimpleCommandAppliesRecordsAndTheirInverse) {
    auto view = MakeView(u"abcdef");
    auto command = std::make_shared<SimpleCommand>();
    command->AddRecord(MakeBufferCommand(Kind::LineBreak, {3, 0}));
    command->AddRecord(MakeBufferCommand(Kind::Insert, {0, 1}, u"x"));
    command->SetCaretBefore(Caret(3, 0));
    command->SetCaretAfter(Caret(1, 1));

    command->Do(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"abc\nxdef");
    EXPECT_EQ(view->caret, Caret(1, 1));
    EXPECT_EQ(view->refreshes, 1);

    // The journal is attached only after Do, so it records the undo alone.
    Journal journal(*view);
    command->Undo(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"abcdef");
    EXPECT_EQ(view->buffer->GetLineCount(), 1u);
    EXPECT_EQ(view->caret, Caret(3, 0));
    EXPECT_EQ(view->refreshes, 2);
    EXPECT_FALSE(view->updateLock.IsSet());
    // The deletion of x first, then the join.
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"#12", "7@1", "1@1", "11@0", "5@0", "10@1", "4@1", "#13"}));
    EXPECT_EQ(command->GetRecords().size(), 2u);  // the records themselves never change
}

TEST(CommandTest, OverwriteAndReplaceUndoToTheOldText) {
    auto view = MakeView(u"abcd\nline");
    auto command = std::make_shared<SimpleCommand>();
    command->AddRecord(MakeBufferCommand(Kind::Update, {0, 0}, u"xy", u"ab"));
    command->AddRecord(MakeBufferCommand(Kind::Update, {3, 0}, u"PQR", u"d"));
    command->AddRecord(MakeBufferCommand(Kind::Replace, {1, 0}, u"-", u"yc"));
    command->AddRecord(MakeBufferCommand(Kind::UpdateLine, {0, 1}, u"new", u"line"));
    command->Do(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"x-PQR\nnew");
    command->Undo(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"abcd\nline");
    command->Redo(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"x-PQR\nnew");
}

TEST(CommandTest, InsertCommandReportsWhereItsRangeLies) {
    auto view = MakeView(u"line0\nline1\nhello world");
    const InsertRecords records = BuildInsertRecords({5, 2}, u"ab\ncd");
    auto command = std::make_shared<InsertCommand>();
    for (const auto& record : records.records) command->AddRecord(record);
    command->SetRange({1, 2, 5, 2, 5});
    Journal journal(*view);

    command->Do(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"line0\nline1\nhelloab\ncd world");
    EXPECT_EQ(command->GetResultRange(), (EditRange{1, 2, 5, 3, 2}));
    EXPECT_EQ(journal.range, command->GetResultRange());
    EXPECT_EQ(journal.entries.front(), "#14");
    EXPECT_EQ(journal.entries[1], "#12e");  // the records run under the editing guard
    EXPECT_EQ(journal.entries.back(), "#15");
    EXPECT_FALSE(view->editing.IsSet());

    // Undo with the range it covers collapses it to its start.
    command->SetRange(command->GetResultRange());
    command->Undo(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"line0\nline1\nhello world");
    EXPECT_EQ(command->GetResultRange(), (EditRange{1, 2, 5, 2, 5}));
    // The command's anchors leave the buffer with the command run.
    for (std::uint32_t i = 0; i < view->buffer->GetLineCount(); ++i)
        EXPECT_TRUE(view->buffer->GetLine(i)->GetAnchors().empty());
}

TEST(CommandTest, DeleteCommandSignalsDeletionAndUndoReinsertion) {
    auto view = MakeView(u"abc\ndef");
    auto command = std::make_shared<DeleteCommand>();
    command->AddRecord(MakeBufferCommand(Kind::Delete, {2, 0}, u"c"));
    command->AddRecord(MakeBufferCommand(Kind::Join, {2, 1}));
    command->AddRecord(MakeBufferCommand(Kind::Delete, {2, 0}, u"d"));
    command->SetCaretBefore(Caret(3, 0));
    command->SetCaretAfter(Caret(2, 0));
    Journal journal(*view);

    command->Do(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"abef");
    EXPECT_EQ(journal.entries.front(), "#16");
    EXPECT_EQ(journal.entries.back(), "#17");
    EXPECT_EQ(journal.deletedAt, (BufferPosition{2, 0}));

    journal.entries.clear();
    command->Undo(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"abc\ndef");
    EXPECT_EQ(journal.entries.front(), "#14");
    EXPECT_EQ(journal.entries.back(), "#15");
    EXPECT_EQ(journal.range, (EditRange{1, 0, 2, 1, 1}));
    EXPECT_EQ(command->GetUndoRange(), journal.range);
    EXPECT_EQ(view->caret, Caret(3, 0));
}

TEST(CommandTest, SuspendedNotificationsSilenceCommandSignals) {
    auto view = MakeView(u"abc");
    Journal journal(*view);
    auto command = std::make_shared<InsertCommand>();
    command->AddRecord(MakeBufferCommand(Kind::Insert, {0, 0}, u"x"));
    // While notifications are suspended, neither the line signal nor the buffer signal reaches the
    // journal, yet the edit still applies.
    view->buffer->SuspendNotifications();
    command->Do(view->Context());
    view->buffer->ResumeNotifications();
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(view->buffer->GetText(), u"xabc");
}

TEST(CommandTest, AFailingRecordReleasesTheViewGuards) {
    auto view = MakeView(u"abc");
    auto command = std::make_shared<InsertCommand>();
    command->AddRecord(MakeBufferCommand(Kind::Insert, {0, 0}, u"x"));
    command->AddRecord(MakeBufferCommand(Kind::Insert, {0, 4}, u"y"));
    EXPECT_THROW(command->Do(view->Context()), PartitionListException);
    EXPECT_FALSE(view->updateLock.IsSet());
    EXPECT_FALSE(view->editing.IsSet());
    EXPECT_EQ(view->buffer->GetText(), u"xabc");  // records before the failure stay applied
    EXPECT_TRUE(view->buffer->GetLine(0)->GetAnchors().empty());
}

TEST(CommandTest, BatchRedoesInOrderAndUndoesInReverseUnderOneLock) {
    auto view = MakeView(u"");
    auto first = std::make_shared<SimpleCommand>();
    first->AddRecord(MakeBufferCommand(Kind::Insert, {0, 0}, u"ab"));
    auto second = std::make_shared<SimpleCommand>();
    // The second insert lands inside "ab", so it needs the first to have run; the batch refreshes
    // once for each Do and once for each Undo.
    second->AddRecord(MakeBufferCommand(Kind::Insert, {1, 0}, u"X"));  // needs the first
    BatchCommand batch;
    batch.Add(first);
    batch.Add(second);
    batch.Do(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"aXb");
    EXPECT_EQ(view->refreshes, 1);
    batch.Undo(view->Context());
    EXPECT_EQ(view->buffer->GetText(), u"");
    EXPECT_EQ(view->refreshes, 2);
}

// The command log.

TEST(CommandTest, DumpWritesRecordsOnTheCommandChannel) {
    auto handler = std::make_shared<LogCapture>();
    auto log = std::make_shared<veraz::ozLog>();
    log->SetHandler(handler);
    log->SetDefaultChannelStates();
    // A log with a capturing handler is installed, using the default channel states in which the
    // command channel is off.
    veraz::ozLog::Install(log);

    auto command = std::make_shared<InsertCommand>();
    command->AddRecord(MakeBufferCommand(Kind::Replace, {5, 2}, u"日本", u"ab"));
    command->AddRecord(MakeBufferCommand(Kind::LineBreak, {7, 2}));
    BatchCommand batch;
    batch.Add(command);
    batch.Dump();
    EXPECT_TRUE(handler->lines.empty());  // the channel is off by default

    log->Channel(veraz::kLogCommands)->SetEnabled(true);
    batch.Dump();
    // The log is uninstalled before the checks so later tests do not write into this handler.
    veraz::ozLog::Install(nullptr);
    EXPECT_EQ(handler->lines, (std::vector<std::u16string>{
                                  u"<SimpleCommand>",
                                  u"  <BufferCommand>",
                                  u"    Command = REPLACE",
                                  u"       Text = 日本",
                                  u"    OldText = ab",
                                  u"     Cursor = 2:5",
                                  u"  </BufferCommand>",
                                  u"  <BufferCommand>",
                                  u"    Command = LINE_BREAK",
                                  u"       Text = ",
                                  u"    OldText = ",
                                  u"     Cursor = 2:7",
                                  u"  </BufferCommand>",
                                  u"</SimpleCommand>",
                              }));
}
