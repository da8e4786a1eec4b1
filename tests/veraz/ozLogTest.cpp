/*
 * Checks the channel logger: which channels are enabled, indentation, cutting lines at a fixed
 * capacity, UTF-8 formatting, whole lines under concurrent writers, and the installed logger
 * behind the free Log functions. RecordingHandler keeps every wide line in arrival order, so each
 * test compares the exact text that reached the handler. Narrow writes are dropped.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "veraz/log/ozLog.h"
#include "veraz/log/ozXLogHandler.h"

namespace {

// Records every line it is handed.
class RecordingHandler : public veraz::ozXLogHandler {
public:
    void WriteWide(std::u16string_view line) override {
        // Lines can arrive from several threads at once, as in the concurrency test, so the vector
        // is locked.
        std::lock_guard lock(m_lock);
        lines.emplace_back(line);
    }
    void WriteNarrow(std::string_view) override {}

    std::mutex m_lock;
    std::vector<std::u16string> lines;
};

}  // namespace

TEST(ozLog, DefaultChannelStates) {
    veraz::ozLog log;
    // A new logger starts with every channel on. SetDefaultChannelStates then switches channels 2
    // and 3 off.
    for (int i = 0; i < veraz::ozLog::kChannelCount; ++i) EXPECT_TRUE(log.Channel(i)->IsEnabled());
    log.SetDefaultChannelStates();
    const bool expected[] = {true, true, false, false, true, true};
    for (int i = 0; i < veraz::ozLog::kChannelCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.Channel(i)->IsEnabled(), expected[i]);
    }
    // Channel returns null for an index outside 0 to kChannelCount-1.
    EXPECT_EQ(log.Channel(-1), nullptr);
    EXPECT_EQ(log.Channel(6), nullptr);
}

TEST(ozLog, IndentationWithFloorAtZero) {
    veraz::ozLog log;
    auto handler = std::make_shared<RecordingHandler>();
    log.SetHandler(handler);
    veraz::ozLogObject& channel = *log.Channel(0);

    channel.WriteLine(u"top");
    channel.Indent();
    channel.Indent();
    // Each level adds two spaces, so two Indent calls give four.
    channel.WriteLine(u"deep");
    channel.Unindent();
    channel.Unindent();
    channel.Unindent();  // one more than raised
    EXPECT_EQ(channel.Indentation(), 0u);
    channel.WriteLine(u"top again");

    // The extra Unindent left the level at zero, so "top again" has no leading spaces.
    EXPECT_EQ(handler->lines, (std::vector<std::u16string>{u"top", u"    deep", u"top again"}));
}

TEST(ozLog, ChannelOffOrWithoutHandlerWritesNothing) {
    veraz::ozLog log;
    auto handler = std::make_shared<RecordingHandler>();
    log.SetHandler(handler);
    log.SetDefaultChannelStates();
    log.Channel(2)->WriteLine(u"dump");
    log.Channel(2)->WriteFormat("%d", 42);
    EXPECT_TRUE(handler->lines.empty());

    log.Channel(2)->SetEnabled(true);
    log.Channel(2)->WriteLine(u"dump");
    EXPECT_EQ(handler->lines.size(), 1u);

    // Detaching releases the handler from every channel.
    log.SetHandler(nullptr);
    // Only the test's own pointer remains, so no channel kept a reference to the handler.
    EXPECT_EQ(handler.use_count(), 1);
    log.Channel(0)->WriteLine(u"lost");
    EXPECT_EQ(handler->lines.size(), 1u);
}

TEST(ozLog, LineIsCutAtCapacity) {
    constexpr std::size_t kCapacity = veraz::ozLogObject::kLineCapacity;
    veraz::ozLog log;
    auto handler = std::make_shared<RecordingHandler>();
    log.SetHandler(handler);
    veraz::ozLogObject& channel = *log.Channel(0);

    // A line of exactly kCapacity units passes whole, and a longer one is cut to kCapacity.
    channel.WriteLine(std::u16string(kCapacity, u'x'));
    channel.WriteLine(std::u16string(kCapacity + 10, u'y'));
    channel.Indent();
    channel.WriteLine(std::u16string(kCapacity, u'z'));
    channel.WriteFormat("%s", std::string(kCapacity + 5, 'f').c_str());

    ASSERT_EQ(handler->lines.size(), 4u);
    EXPECT_EQ(handler->lines[0], std::u16string(kCapacity, u'x'));
    EXPECT_EQ(handler->lines[1], std::u16string(kCapacity, u'y'));
    // Indentation counts toward the capacity: two spaces leave room for kCapacity-2 units of text.
    EXPECT_EQ(handler->lines[2], u"  " + std::u16string(kCapacity - 2, u'z'));
    EXPECT_EQ(handler->lines[3], u"  " + std::u16string(kCapacity - 2, u'f'));
}

TEST(ozLog, WriteFormatTakesUtf8AndIndents) {
    veraz::ozLog log;
    auto handler = std::make_shared<RecordingHandler>();
    log.SetHandler(handler);
    log.Channel(1)->Indent();
    log.Channel(1)->WriteFormat("Error: %s : %s (%d)", "ファイル", "x.plist", 7);
    ASSERT_EQ(handler->lines.size(), 1u);
    // The UTF-8 arguments arrive as UTF-16 text, with the channel's indent in front.
    EXPECT_EQ(handler->lines[0], u"  Error: ファイル : x.plist (7)");
}

TEST(ozLog, ThreadsNeverInterleaveWithinALine) {
    veraz::ozLog log;
    auto handler = std::make_shared<RecordingHandler>();
    log.SetHandler(handler);
    std::vector<std::thread> threads;
    for (char16_t mark : {u'a', u'b', u'c', u'd'}) {
        threads.emplace_back([&log, mark] {
            for (int i = 0; i < 500; ++i) log.Channel(4)->WriteLine(std::u16string(64, mark));
        });
    }
    for (auto& thread : threads) thread.join();
    // Four threads write 500 lines each, and every line is 64 copies of one letter. A line mixing
    // letters would mean two writers interleaved.
    ASSERT_EQ(handler->lines.size(), 2000u);
    for (const auto& line : handler->lines) {
        EXPECT_EQ(line, std::u16string(64, line[0]));
    }
}

TEST(ozLog, InstalledLoggerReachedThroughFreeFunctions) {
    auto handler = std::make_shared<RecordingHandler>();
    {
        auto log = std::make_shared<veraz::ozLog>();
        log->SetHandler(handler);
        log->SetDefaultChannelStates();
        veraz::ozLog::Install(log);
    }
    // The logger stays reachable after the local pointer is gone, so Install holds its own
    // reference.
    EXPECT_FALSE(veraz::LogEnabled(veraz::kLogCommands));
    EXPECT_TRUE(veraz::LogEnabled(veraz::kLogErrors));
    veraz::LogWriteLine(veraz::kLogCommands, u"off");
    veraz::LogIndent(veraz::kLogErrors);
    veraz::LogWriteFormat(veraz::kLogErrors, "%s", "on");
    veraz::LogUnindent(veraz::kLogErrors);
    // An unknown channel number is ignored.
    veraz::LogWriteLine(99, u"no such channel");
    EXPECT_EQ(handler->lines, (std::vector<std::u16string>{u"  on"}));

    veraz::ozLog::Install(nullptr);
    // With nothing installed, every channel reads disabled and writes are dropped.
    EXPECT_FALSE(veraz::LogEnabled(veraz::kLogErrors));
    veraz::LogWriteLine(veraz::kLogErrors, u"nobody listens");
    EXPECT_EQ(handler->lines.size(), 1u);
}
