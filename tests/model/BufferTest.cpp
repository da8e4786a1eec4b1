/*
 * Exercises the line buffer of the editor model: reading, the text and line primitives and the
 * line events they fire, notification suspension, anchors, per-line data, and the spreading of
 * lines over fixed-size partitions. MakeBuffer builds buffers from line-feed separated text, so
 * every line but the last keeps its line feed and the last ends with the end-of-file mark. No edit
 * in these tests ever removes that terminator. EventLog subscribes to both buffer signals and
 * turns each event into a string, so one vector holds a whole edit's notifications. A final
 * randomized test checks the partitioned buffer against a plain vector of strings.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "src/model/Buffer.h"

using namespace Vorlith::Model;
using Vorlith::Tool::PartitionListException;

namespace {

// Shorthand for the terminator of the last line; every other line ends with a line feed instead.
constexpr char16_t kEof = kEndOfFileMark;

// A document buffer holding `text` (lines separated by line feeds).
std::unique_ptr<Buffer> MakeBuffer(std::u16string_view text) {
    // Starts from a default-constructed buffer, which holds no lines, and appends each line
    // already carrying its own terminator.
    auto buffer = std::make_unique<Buffer>();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(u'\n', start);
        std::u16string line(text.substr(start, end == text.npos ? text.npos : end - start));
        // The line feed stays as the line's last unit, while the final piece gets kEof instead, so
        // u"ab\n\ncd" becomes "ab\n", "\n" and "cd" plus kEof, and empty text gives a single kEof
        // line.
        line.push_back(end == text.npos ? kEof : u'\n');
        buffer->AppendLine(std::move(line));
        if (end == text.npos) break;
        start = end + 1;
    }
    return buffer;
}

// Records line events as "kind:line:start:end" and buffer codes as "#code".
struct EventLog {
    // Both lambdas capture this, so the log is used in place and never copied; it is built after
    // MakeBuffer, so the initial lines never show up in it.
    explicit EventLog(Buffer& buffer) {
        buffer.GetLineSignal().connect([this](LineEventArgs& e) {
            // The kind is cast to unsigned for std::to_string; line is the line index, and start
            // and end are the column range the event reports.
            events.push_back(std::to_string(static_cast<unsigned>(e.kind)) + ":" +
                             std::to_string(e.line) + ":" + std::to_string(e.start) + ":" +
                             std::to_string(e.end));
        });
        // Buffer-wide codes get a leading # so they stay distinct from line events; the pointer
        // argument is ignored.
        buffer.GetBufferSignal().connect(
            [this](std::uint32_t code, void*) { events.push_back("#" + std::to_string(code)); });
    }
    std::vector<std::string> events;
};

// std::to_string yields narrow digits, which are widened one unit at a time, so 42 becomes u"42".
std::u16string Numbered(std::uint32_t n) {
    std::u16string text;
    for (char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
    return text;
}

}  // namespace

// Construction and reading.

TEST(BufferTest, NewDocumentHoldsOnlyTheEndOfFileMark) {
    // A new document has one line made only of the end-of-file mark, so its length is 1 but its
    // visible length and the buffer text are empty.
    Buffer buffer(Buffer::kNewDocument);
    ASSERT_EQ(buffer.GetLineCount(), 1u);
    const Line* line = buffer.GetLine(0);
    EXPECT_EQ(line->GetText(), std::u16string(1, kEof));
    EXPECT_TRUE(line->IsLast());
    EXPECT_EQ(line->GetLength(), 1u);
    EXPECT_EQ(line->GetVisibleLength(), 0u);
    EXPECT_EQ(buffer.GetText(), u"");
    EXPECT_TRUE(buffer.CheckInvariant());

    // A default-constructed buffer holds no lines; GetLine returns null for a missing index, and
    // CheckInvariant(false) holds even though no line is marked last.
    Buffer loading;
    EXPECT_EQ(loading.GetLineCount(), 0u);
    EXPECT_EQ(loading.GetLine(0), nullptr);
    EXPECT_TRUE(loading.CheckInvariant(false));
}

TEST(BufferTest, ReadsLinesCharactersAndText) {
    // Three lines: "ab\n", "\n" and "cd" followed by kEof.
    auto buffer = MakeBuffer(u"ab\n\ncd");
    EXPECT_EQ(buffer->GetLineCount(), 3u);
    EXPECT_EQ(buffer->GetText(), u"ab\n\ncd");
    EXPECT_EQ(buffer->GetLine(0)->GetVisibleLength(), 3u);  // the line feed counts
    EXPECT_EQ(buffer->GetLine(2)->GetVisibleLength(), 2u);  // the end-of-file mark does not
    // Positions are {column, line}, so {1, 0} is the b of the first line and {2, 0} is its line
    // feed.
    EXPECT_EQ(buffer->GetChar({1, 0}), u'b');
    EXPECT_EQ(buffer->GetChar({2, 0}), u'\n');
    EXPECT_EQ(buffer->GetChar({2, 2}), kEof);
    EXPECT_EQ(buffer->GetChar({3, 2}), 0);
    EXPECT_EQ(buffer->GetLine(3), nullptr);
    EXPECT_THROW(buffer->GetChar({0, 3}), PartitionListException);
    // GetLineNumber maps a line object back to its index, whichever partition holds it.
    EXPECT_EQ(buffer->GetLineNumber(*buffer->GetLine(2)), 2u);
}

// Primitives: text, notifications and clamping.

TEST(BufferTest, PrimitivesChangeTextAndFireTheirEvents) {
    // Each case builds a fresh buffer from before, runs one edit, and compares the resulting text
    // and the exact sequence of logged events.
    struct Case {
        const char* name;
        std::u16string before;
        std::function<void(Buffer&)> edit;
        std::u16string after;
        std::vector<std::string> events;
    };
    // Each primitive fires a pair of line events whose kinds differ by six, the higher one first.
    // A break fires a delete pair on the old line and then an insert-line pair. A join fires a
    // set-line-text pair on the previous line and then a delete-line pair. Columns count the line
    // feed but not kEof, so setting "ab\n" to "XYZ" reports 0..3 and then 0..4. Edits that change
    // nothing fire nothing.
    const std::vector<Case> cases = {
        {"insert",
         u"abc",
         [](Buffer& b) {
             // Inserting two units at column 1 reports the range 1..3 in both events.
             b.InsertText({1, 0}, u"XY");
         },
         u"aXYbc",
         {"6:0:1:3", "0:0:1:3"}},
        {"insert past the end goes before the terminator",
         u"abc\nd",
         [](Buffer& b) {
             // Column 9 lies past "abc\n", yet the text goes in before the line feed, and the
             // events still carry the requested 9..10.
             b.InsertText({9, 0}, u"X");
         },
         u"abcX\nd",
         {"6:0:9:10", "0:0:9:10"}},
        {"insert into an empty last line",
         u"",
         [](Buffer& b) {
             // The empty last line holds only kEof, and the insertion goes in front of it.
             b.InsertText({0, 0}, u"X");
         },
         u"X",
         {"6:0:0:1", "0:0:0:1"}},
        {"overwrite inside",
         u"abcd",
         [](Buffer& b) {
             // Overwriting replaces units in place, so the length stays 4 when the new text fits.
             b.OverwriteText({1, 0}, u"XY");
         },
         u"aXYd",
         {"8:0:1:3", "2:0:1:3"}},
        {"overwrite past the end appends",
         u"abc\nd",
         [](Buffer& b) {
             // Only "c" is overwritten; Y and Z are added before the line feed, and the events
             // cover 2..5.
             b.OverwriteText({2, 0}, u"XYZ");
         },
         u"abXYZ\nd",
         {"8:0:2:5", "2:0:2:5"}},
        {"delete",
         u"abcdef",
         [](Buffer& b) {
             // Removes columns 2 to 4, "cde", and both events give the range 2..5.
             b.DeleteText({2, 0}, 3);
         },
         u"abf",
         {"7:0:2:5", "1:0:2:5"}},
        {"delete never removes the terminator",
         u"abc\nd",
         [](Buffer& b) {
             // Ten units from column 1 would run past the line feed; only "bc" goes, the line feed
             // stays, and the events still report the unclamped 1..11.
             b.DeleteText({1, 0}, 10);
         },
         u"a\nd",
         {"7:0:1:11", "1:0:1:11"}},
        {"delete past the end deletes nothing",
         u"abc",
         [](Buffer& b) {
             // Column 5 is beyond "abc", so nothing is removed, yet the delete pair still fires
             // with 5..6.
             b.DeleteText({5, 0}, 1);
         },
         u"abc",
         {"7:0:5:6", "1:0:5:6"}},
        {"replace longer",
         u"abcd",
         [](Buffer& b) {
             // Replacing two units by three reports the old range 1..3 before the change and the
             // new range 1..4 after it.
             b.ReplaceText({1, 0}, 2, u"XYZ");
         },
         u"aXYZd",
         {"8:0:1:3", "2:0:1:4"}},
        {"replace shorter",
         u"abcd",
         [](Buffer& b) {
             // Replacing three units by one reports 0..3 in both events.
             b.ReplaceText({0, 0}, 3, u"X");
         },
         u"Xd",
         {"8:0:0:3", "2:0:0:3"}},
        {"insert line",
         u"a\nb",
         [](Buffer& b) { b.InsertLine(1, u"XY"); },
         u"a\nXY\nb",
         {"9:1:0:2", "3:1:0:2"}},
        {"insert line at the end moves the end-of-file mark",
         u"a",
         [](Buffer& b) { b.InsertLine(1, u"XY"); },
         u"a\nXY",
         {"9:1:0:2", "3:1:0:2"}},
        {"insert line beyond the count appends",
         u"a",
         [](Buffer& b) { b.InsertLine(7, u"X"); },
         u"a\nX",
         {"9:1:0:1", "3:1:0:1"}},
        {"set line text",
         u"ab\ncd",
         [](Buffer& b) { b.SetLineText(0, u"XYZ"); },
         u"XYZ\ncd",
         {"11:0:0:3", "5:0:0:4"}},
        {"set last line text",
         u"ab\ncd",
         [](Buffer& b) { b.SetLineText(1, u"X"); },
         u"ab\nX",
         {"11:1:0:2", "5:1:0:1"}},
        {"delete line",
         u"a\nb\nc",
         [](Buffer& b) { b.DeleteLine(1); },
         u"a\nc",
         {"10:1:0:0", "4:1:0:0"}},
        {"delete the last line re-marks the new last line",
         u"a\nb",
         [](Buffer& b) { b.DeleteLine(1); },
         u"a",
         {"10:1:0:0", "4:1:0:0"}},
        {"delete the only line does nothing", u"a", [](Buffer& b) { b.DeleteLine(0); }, u"a", {}},
        {"delete a missing line does nothing",
         u"a\nb",
         [](Buffer& b) { b.DeleteLine(2); },
         u"a\nb",
         {}},
        {"break inside",
         u"abcd",
         [](Buffer& b) {
             b.BreakLine({1, 0});
         },
         u"a\nbcd",
         {"7:0:1:4", "1:0:1:1", "9:1:0:3", "3:1:0:3"}},
        {"break at the end",
         u"ab\ncd",
         [](Buffer& b) {
             // At the end of a line there is no tail to delete, so only the insert-line pair
             // fires, for an empty line.
             b.BreakLine({2, 0});
         },
         u"ab\n\ncd",
         {"9:1:0:0", "3:1:0:0"}},
        {"break the last line at its end",
         u"ab",
         [](Buffer& b) {
             // This leaves "ab\n" and a new last line holding only kEof, which GetText shows as a
             // trailing line feed.
             b.BreakLine({2, 0});
         },
         u"ab\n",
         {"9:1:0:0", "3:1:0:0"}},
        {"break a missing line does nothing",
         u"ab",
         [](Buffer& b) {
             b.BreakLine({0, 1});
         },
         u"ab",
         {}},
        {"join",
         u"ab\ncd\ne",
         [](Buffer& b) { b.JoinLine(1); },
         u"abcd\ne",
         {"11:0:0:3", "5:0:0:5", "10:1:0:0", "4:1:0:0"}},
        {"join the last line",
         u"ab\ncd",
         [](Buffer& b) { b.JoinLine(1); },
         u"abcd",
         {"11:0:0:3", "5:0:0:4", "10:1:0:0", "4:1:0:0"}},
        {"join line 0 does nothing", u"ab\ncd", [](Buffer& b) { b.JoinLine(0); }, u"ab\ncd", {}},
        {"join a missing line does nothing",
         u"ab\ncd",
         [](Buffer& b) { b.JoinLine(2); },
         u"ab\ncd",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh buffer and log for each case keep one case's events out of the next.
        auto buffer = MakeBuffer(c.before);
        EventLog log(*buffer);
        c.edit(*buffer);
        EXPECT_EQ(buffer->GetText(), c.after);
        EXPECT_EQ(log.events, c.events);
        // The invariant is checked after every case, including the ones that do nothing.
        EXPECT_TRUE(buffer->CheckInvariant());
    }
}

TEST(BufferTest, ChangesMarkTheLineDirtyAndChanged) {
    auto buffer = MakeBuffer(u"ab\ncd");
    Line* line = buffer->GetLine(1);
    line->ClearDirty(kLineStaleAll);
    line->SetChanged(false);
    buffer->InsertText({0, 1}, u"x");
    EXPECT_EQ(line->GetDirty(), kLineStaleAll);
    EXPECT_TRUE(line->IsChanged());
    // "cd" plus kEof was 3 units; the inserted x makes 4.
    EXPECT_EQ(line->GetLength(), 4u);
    EXPECT_FALSE(buffer->GetLine(0)->IsChanged());
}

TEST(BufferTest, TextPrimitivesOnAMissingLineRaiseBeforeAnyNotification) {
    auto buffer = MakeBuffer(u"ab");
    EventLog log(*buffer);
    EXPECT_THROW(buffer->InsertText({0, 1}, u"x"), PartitionListException);
    EXPECT_THROW(buffer->OverwriteText({0, 1}, u"x"), PartitionListException);
    EXPECT_THROW(buffer->DeleteText({0, 1}, 1), PartitionListException);
    EXPECT_THROW(buffer->ReplaceText({0, 1}, 1, u"x"), PartitionListException);
    EXPECT_THROW(buffer->AddAnchor({0, 1}, false), PartitionListException);
    // Each call threw before any notification fired, and the text stayed as it was.
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(buffer->GetText(), u"ab");
}

TEST(BufferTest, BreakingTheLastLineAtItsEndThenJoiningRestoresIt) {
    Buffer buffer(Buffer::kNewDocument);
    buffer.InsertText({0, 0}, u"abc");
    // Column 3 is the end of "abc", so kEof moves to a new second line and the first line gets a
    // line feed.
    buffer.BreakLine({3, 0});
    ASSERT_EQ(buffer.GetLineCount(), 2u);
    EXPECT_EQ(buffer.GetLine(0)->GetText(), u"abc\n");
    EXPECT_EQ(buffer.GetLine(1)->GetText(), std::u16string(1, kEof));
    buffer.JoinLine(1);
    EXPECT_EQ(buffer.GetLineCount(), 1u);
    EXPECT_EQ(buffer.GetLine(0)->GetText(), u"abc" + std::u16string(1, kEof));
    EXPECT_TRUE(buffer.CheckInvariant());
}

TEST(BufferTest, SuspendedNotificationsNestAndFireNothing) {
    auto buffer = MakeBuffer(u"ab");
    EventLog log(*buffer);
    // Suspension is counted: two suspends need two resumes before events flow again.
    buffer->SuspendNotifications();
    buffer->SuspendNotifications();
    buffer->InsertText({0, 0}, u"x");
    buffer->BreakLine({1, 0});
    // Commands run through Apply are silenced as well.
    buffer->Apply({MakeBufferCommand(BufferCommandKind::Insert, {0, 0}, u"y")});
    buffer->ResumeNotifications();
    // One resume still leaves notifications suspended, so this delete fires nothing either.
    buffer->DeleteText({0, 0}, 1);
    EXPECT_TRUE(log.events.empty());
    buffer->ResumeNotifications();
    buffer->ResumeNotifications();  // an extra resume does nothing
    EXPECT_FALSE(buffer->AreNotificationsSuspended());
    // Only this insert is logged, as one pair of events.
    buffer->InsertText({0, 0}, u"z");
    EXPECT_EQ(log.events.size(), 2u);
    // Trace: "ab" plus x gives "xab", the break at 1 gives "x\nab", the command gives "yx\nab",
    // the delete removes y, and z yields "zx\nab".
    EXPECT_EQ(buffer->GetText(), u"zx\nab");
}

TEST(BufferTest, AppendTextAddsLinesWithoutNotifications) {
    Buffer buffer(Buffer::kNewDocument);
    EventLog log(buffer);
    // CR LF counts as one line break, and the new document's empty line stays in front, so the
    // text starts with a line feed.
    buffer.AppendText(u"one\r\ntwo");
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(buffer.GetText(), u"\none\ntwo");
    EXPECT_TRUE(buffer.CheckInvariant());
}

// Anchors.

TEST(BufferTest, AnchorsFollowInsertionsAndDeletions) {
    auto buffer = MakeBuffer(u"0123456789ab");
    // The second argument is the gravity; true means the anchor is carried along by text inserted
    // at its own column.
    auto right5 = buffer->AddAnchor({5, 0}, true);
    auto left5 = buffer->AddAnchor({5, 0}, false);
    // Inserting three units at 5 moves the right-gravity anchor to 8 and leaves the left-gravity
    // one at 5.
    buffer->InsertText({5, 0}, u"xyz");
    EXPECT_EQ(right5->GetColumn(), 8u);
    EXPECT_EQ(left5->GetColumn(), 5u);

    auto buffer2 = MakeBuffer(u"0123456789ab");
    auto at9 = buffer2->AddAnchor({9, 0}, false);
    auto at3 = buffer2->AddAnchor({3, 0}, false);
    auto at1 = buffer2->AddAnchor({1, 0}, true);
    auto rightAt2 = buffer2->AddAnchor({2, 0}, true);  // removed: right gravity at the start
    auto leftAt5 = buffer2->AddAnchor({5, 0}, false);  // removed: left gravity at the end
    auto rightAt5 = buffer2->AddAnchor({5, 0}, true);  // kept, moves to the start
    // Deleting columns 2 to 4 detaches at3, which lies strictly inside; at9 behind the range moves
    // back by 3 to 6, and at1 in front stays.
    buffer2->DeleteText({2, 0}, 3);
    EXPECT_EQ(at9->GetColumn(), 6u);
    EXPECT_FALSE(at3->IsAttached());
    EXPECT_EQ(at1->GetColumn(), 1u);
    EXPECT_FALSE(rightAt2->IsAttached());
    EXPECT_FALSE(leftAt5->IsAttached());
    EXPECT_EQ(rightAt5->GetColumn(), 2u);
    // Three anchors remain on the line: at9, at1 and rightAt5.
    EXPECT_EQ(buffer2->GetLine(0)->GetAnchors().size(), 3u);
    EXPECT_TRUE(buffer2->CheckInvariant());

    // Deleting nothing (a count of 0, or only the terminator) swallows no anchor.
    buffer2->DeleteText({6, 0}, 0);
    // Column 9 is the terminator of "0156789ab", so this deletion removes nothing and at9 keeps
    // column 6.
    buffer2->DeleteText({9, 0}, 5);
    EXPECT_EQ(at9->GetColumn(), 6u);
    EXPECT_EQ(buffer2->GetLine(0)->GetAnchors().size(), 3u);
}

TEST(BufferTest, AnchorsFollowReplaceOverwriteAndSetLineText) {
    auto buffer = MakeBuffer(u"abcdef");
    auto inside = buffer->AddAnchor({2, 0}, false);
    auto behind = buffer->AddAnchor({5, 0}, false);
    // Unlike DeleteText, a replacement keeps an anchor inside the replaced range at its column;
    // behind moves by the growth of 2, from 5 to 7.
    buffer->ReplaceText({1, 0}, 2, u"WXYZ");  // "aWXYZdef"
    EXPECT_EQ(inside->GetColumn(), 2u);
    EXPECT_EQ(behind->GetColumn(), 7u);
    // Four units become one, so behind moves back by 3, from 7 to 4, while inside stays at 2.
    buffer->ReplaceText({1, 0}, 4, u"q");  // "aqdef"
    EXPECT_EQ(inside->GetColumn(), 2u);
    EXPECT_EQ(behind->GetColumn(), 4u);

    auto end = buffer->AddAnchor({9, 0}, true);  // clamped to the terminator
    EXPECT_EQ(end->GetColumn(), 5u);
    // Overwriting from 4 replaces f and appends Y and Z, so the line grows by two and the
    // right-gravity anchor at the end moves from 5 to 7.
    buffer->OverwriteText({4, 0}, u"XYZ");  // "aqdeXYZ"
    EXPECT_EQ(end->GetColumn(), 7u);

    buffer->SetLineText(0, u"ab");  // anchors may not lie behind the terminator
    // Both anchors are pulled back to column 2, the terminator of the new "ab".
    EXPECT_EQ(end->GetColumn(), 2u);
    EXPECT_EQ(inside->GetColumn(), 2u);
    EXPECT_TRUE(buffer->CheckInvariant());
}

TEST(BufferTest, AnchorsMoveThroughBreakAndJoin) {
    // GetAnchorPosition reports the line as well as the column, so moves across lines can be
    // checked.
    auto buffer = MakeBuffer(u"abcdef\nxyz");
    auto before = buffer->AddAnchor({1, 0}, true);
    auto leftAtBreak = buffer->AddAnchor({3, 0}, false);
    auto rightAtBreak = buffer->AddAnchor({3, 0}, true);
    auto behind = buffer->AddAnchor({5, 0}, false);
    auto atLineFeed = buffer->AddAnchor({6, 0}, false);
    auto nextLine = buffer->AddAnchor({0, 1}, false);
    buffer->BreakLine({3, 0});
    ASSERT_EQ(buffer->GetText(), u"abc\ndef\nxyz");
    EXPECT_EQ(buffer->GetAnchorPosition(*before), (BufferPosition{1, 0}));
    EXPECT_EQ(buffer->GetAnchorPosition(*leftAtBreak), (BufferPosition{3, 0}));
    EXPECT_EQ(buffer->GetAnchorPosition(*rightAtBreak), (BufferPosition{0, 1}));
    EXPECT_EQ(buffer->GetAnchorPosition(*behind), (BufferPosition{2, 1}));
    EXPECT_EQ(buffer->GetAnchorPosition(*atLineFeed), (BufferPosition{3, 1}));
    EXPECT_EQ(buffer->GetAnchorPosition(*nextLine), (BufferPosition{0, 2}));

    // Joining adds back the 3 columns of "abc", so rightAtBreak lands on column 3 beside
    // leftAtBreak and the others return to their old columns.
    buffer->JoinLine(1);
    ASSERT_EQ(buffer->GetText(), u"abcdef\nxyz");
    EXPECT_EQ(buffer->GetAnchorPosition(*leftAtBreak), (BufferPosition{3, 0}));
    EXPECT_EQ(buffer->GetAnchorPosition(*rightAtBreak), (BufferPosition{3, 0}));
    EXPECT_EQ(buffer->GetAnchorPosition(*behind), (BufferPosition{5, 0}));
    EXPECT_EQ(buffer->GetAnchorPosition(*atLineFeed), (BufferPosition{6, 0}));

    // A left-gravity anchor at the start of the joined line stays with its text.
    buffer->JoinLine(1);
    // The join puts "xyz" after the 6 units of "abcdef", so column 0 becomes column 6.
    EXPECT_EQ(buffer->GetAnchorPosition(*nextLine), (BufferPosition{6, 0}));
    EXPECT_TRUE(buffer->CheckInvariant());
}

TEST(BufferTest, AnchorsAtTheEndOfTheLastLineFollowABreak) {
    auto buffer = MakeBuffer(u"abc");
    auto leftEnd = buffer->AddAnchor({3, 0}, false);
    auto rightEnd = buffer->AddAnchor({3, 0}, true);
    buffer->BreakLine({1, 0});
    EXPECT_EQ(buffer->GetAnchorPosition(*leftEnd), (BufferPosition{2, 1}));
    EXPECT_EQ(buffer->GetAnchorPosition(*rightEnd), (BufferPosition{2, 1}));
    buffer->BreakLine({2, 1});  // at the end: only right gravity moves on
    EXPECT_EQ(buffer->GetAnchorPosition(*leftEnd), (BufferPosition{2, 1}));
    EXPECT_EQ(buffer->GetAnchorPosition(*rightEnd), (BufferPosition{0, 2}));
}

TEST(BufferTest, AnchorsOfADeletedLineBecomeOwnerless) {
    auto buffer = MakeBuffer(u"a\nb");
    auto anchor = buffer->AddAnchor({0, 1}, false);
    buffer->DeleteLine(1);
    EXPECT_FALSE(anchor->IsAttached());
    EXPECT_EQ(buffer->GetAnchorPosition(*anchor), std::nullopt);
    // The third argument sets a kind that GetKind returns.
    auto kept = buffer->AddAnchor({0, 0}, false, 7);
    EXPECT_EQ(kept->GetKind(), 7);
    // RemoveAnchor detaches the anchor and takes it off its line's list.
    buffer->RemoveAnchor(kept);
    EXPECT_FALSE(kept->IsAttached());
    EXPECT_TRUE(buffer->GetLine(0)->GetAnchors().empty());
}

// Per-line data.

TEST(BufferTest, LineDataIsToldOfInsertionsAndDeletions) {
    // Records each notification as +column,count or -column,count so the whole sequence can be
    // compared at once.
    struct Recorder : LineData {
        explicit Recorder(std::vector<std::string>& calls) : calls(calls) {}
        void OnTextInserted(std::uint32_t c, std::uint32_t n) override {
            calls.push_back("+" + std::to_string(c) + "," + std::to_string(n));
        }
        void OnTextDeleted(std::uint32_t c, std::uint32_t n) override {
            calls.push_back("-" + std::to_string(c) + "," + std::to_string(n));
        }
        // calls is declared before buffer, so it outlives the line data the buffer owns.
        std::vector<std::string>& calls;
    };
    std::vector<std::string> calls;
    auto buffer = MakeBuffer(u"abcdef\nxy");
    Line* line = buffer->GetLine(0);
    EXPECT_EQ(line->GetData(kLineDataScopes), nullptr);
    // The line takes ownership of the recorder; GetData<Recorder> returns it typed.
    line->SetData(kLineDataScopes, std::make_unique<Recorder>(calls));
    ASSERT_NE(line->GetData<Recorder>(kLineDataScopes), nullptr);

    buffer->InsertText({1, 0}, u"XY");     // "aXYbcdef"
    buffer->DeleteText({0, 0}, 2);         // "Ybcdef"
    // Replacing by empty text reports only the deletion, -0,1, with no insertion.
    buffer->ReplaceText({0, 0}, 1, u"");   // "bcdef"
    buffer->OverwriteText({4, 0}, u"FG");  // "bcdeFG": one unit written past the end
    buffer->SetLineText(0, u"new");        // owners re-read on LineUpdated
    buffer->BreakLine({1, 0});
    buffer->JoinLine(1);
    // SetLineText adds nothing to the list; the break reports "ew" leaving column 1 of "new" as
    // -1,2, and the join reports it returning as +1,2.
    EXPECT_EQ(calls, (std::vector<std::string>{"+1,2", "-0,2", "-0,1", "+5,1", "-1,2", "+1,2"}));

    // Passing null clears the slot.
    line->SetData(kLineDataScopes, nullptr);
    EXPECT_EQ(line->GetData(kLineDataScopes), nullptr);
}

// Partitions.

TEST(BufferTest, PartitionsSplitAtTheirCapacityAndEmptyOnesAreFreed) {
    Buffer buffer(Buffer::kNewDocument);
    for (std::uint32_t i = 1; i < kPartitionCapacity; ++i) buffer.InsertLine(i, Numbered(i));
    ASSERT_EQ(buffer.GetLineCount(), 256u);
    EXPECT_EQ(buffer.GetPartitionCount(), 1u);

    // The 257th line, inserted in the middle of the full partition, pushes its
    // last line into a new partition.
    buffer.InsertLine(100, u"new");
    EXPECT_EQ(buffer.GetPartitionCount(), 2u);
    EXPECT_EQ(buffer.GetPartitionLineCount(0), 256u);
    EXPECT_EQ(buffer.GetPartitionLineCount(1), 1u);
    EXPECT_EQ(buffer.GetLine(256)->GetContent(), u"255");
    EXPECT_EQ(buffer.GetLine(100)->GetContent(), u"new");
    // Line numbers stay contiguous across the partition border.
    for (std::uint32_t i = 0; i < buffer.GetLineCount(); ++i)
        ASSERT_EQ(buffer.GetLineNumber(*buffer.GetLine(i)), i);

    // Another insertion into the full first partition moves its last line to
    // the front of the second, which has room.
    buffer.InsertLine(0, u"first");
    EXPECT_EQ(buffer.GetPartitionCount(), 2u);
    EXPECT_EQ(buffer.GetPartitionLineCount(1), 2u);
    EXPECT_EQ(buffer.GetLine(257)->GetContent(), u"255");
    EXPECT_TRUE(buffer.CheckInvariant());

    // Deleting lines until the second partition is empty frees it.
    buffer.DeleteLine(257);
    buffer.DeleteLine(256);
    EXPECT_EQ(buffer.GetPartitionCount(), 1u);
    EXPECT_TRUE(buffer.GetLine(255)->IsLast());
    EXPECT_TRUE(buffer.CheckInvariant());

    // Appending at the end of a full last partition opens a new one at the end.
    buffer.InsertLine(256, u"tail");
    EXPECT_EQ(buffer.GetPartitionCount(), 2u);
    EXPECT_EQ(buffer.GetPartitionLineCount(1), 1u);

    // The first partition stays even when it is empty.
    for (std::uint32_t i = 0; i < 256; ++i) buffer.DeleteLine(0);
    EXPECT_EQ(buffer.GetPartitionCount(), 2u);
    EXPECT_EQ(buffer.GetPartitionLineCount(0), 0u);
    EXPECT_EQ(buffer.GetText(), u"tail");
    // Inserting into the empty first partition works and puts the line before "tail".
    buffer.InsertLine(0, u"again");
    EXPECT_EQ(buffer.GetText(), u"again\ntail");
    EXPECT_TRUE(buffer.CheckInvariant());
}

// Random primitives on a buffer of a few partitions against a plain list of lines.
TEST(BufferTest, RandomPrimitivesMatchAPlainModel) {
    // A fixed seed gives the same sequence of edits on every run.
    std::mt19937 random(1234);
    // Returns a value from 0 to n inclusive, so pick(size + 1) can give a column one past the end
    // of the line and exercise clamping.
    auto pick = [&](std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n)(random);
    };
    Buffer buffer(Buffer::kNewDocument);
    // The model holds lines without line feeds or kEof and starts, like the new document, with one
    // empty line.
    std::vector<std::u16string> model{u""};
    // 699 numbered lines plus the first make 700, spread over more than two partitions of 256.
    for (std::uint32_t i = 1; i < 700; ++i) {
        buffer.InsertLine(i, Numbered(i));
        model.push_back(Numbered(i));
    }
    for (int step = 0; step < 4000; ++step) {
        const auto count = static_cast<std::uint32_t>(model.size());
        // pick(count - 1) always names an existing line.
        const std::uint32_t line = pick(count - 1);
        std::u16string& text = model[line];
        const std::uint32_t column = pick(static_cast<std::uint32_t>(text.size()) + 1);
        switch (pick(5)) {
            case 0:
                buffer.InsertText({column, line}, u"ab");
                // The buffer puts text at a column past the end before the terminator, so the
                // model clamps to the string's size.
                text.insert(std::min<std::size_t>(column, text.size()), u"ab");
                break;
            case 1: {
                buffer.DeleteText({column, line}, 2);
                // A column past the end deletes nothing in the buffer; std::u16string::erase
                // itself clamps the count of 2 at the end.
                if (column <= text.size()) text.erase(column, 2);
                break;
            }
            case 2:
                // The new line goes in before the current one in both.
                buffer.InsertLine(line, u"L");
                model.insert(model.begin() + line, u"L");
                break;
            case 3:
                buffer.DeleteLine(line);
                // The buffer refuses to delete its only line, so the model keeps it too.
                if (count > 1) model.erase(model.begin() + line);
                break;
            case 4: {
                buffer.BreakLine({column, line});
                const std::size_t at = std::min<std::size_t>(column, text.size());
                std::u16string tail = text.substr(at);
                // text is cut before model.insert, which may reallocate and invalidate that
                // reference, and the tail was copied out first.
                text.erase(at);
                model.insert(model.begin() + line + 1, tail);
                break;
            }
            default:
                // JoinLine(0) does nothing, which the guard mirrors.
                buffer.JoinLine(line);
                if (line > 0) {
                    model[line - 1] += model[line];
                    model.erase(model.begin() + line);
                }
                break;
        }
        // The line count is compared after every step and the full invariant every 200 steps and
        // at the end.
        ASSERT_EQ(buffer.GetLineCount(), model.size()) << "step " << step;
        if (step % 200 == 0) {
            ASSERT_TRUE(buffer.CheckInvariant()) << "step " << step;
        }
    }
    std::u16string expected;
    for (std::size_t i = 0; i < model.size(); ++i) expected += (i ? u"\n" : u"") + model[i];
    EXPECT_EQ(buffer.GetText(), expected);
    EXPECT_TRUE(buffer.CheckInvariant());
    EXPECT_GT(buffer.GetPartitionCount(), 2u);  // the edits crossed partition borders
}
