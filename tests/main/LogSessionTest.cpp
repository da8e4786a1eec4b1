/*
 * Tests for LogSession, which for its lifetime installs a log writing to the given file and, when
 * asked, a trace profiler. At destruction it uninstalls both and, with profiling on, writes the
 * trace tree into the log.
 */
#include <gtest/gtest.h>

#include "src/main/LogSession.h"
#include "tests/TempFolder.h"
#include "veraz/log/ozLog.h"
#include "veraz/log/ozTraceProfiler.h"

using Vorlith::App::LogSession;

TEST(LogSession, WritesThroughChannelsUntilShutdown) {
    TempFolder folder;
    auto path = folder / "Vorlith.log";
    {
        LogSession session(path, false);
        EXPECT_EQ(veraz::ozLog::Installed(), &session.Log());
        EXPECT_EQ(session.Profiler(), nullptr);
        // Only channels that are on by default write: errors reach the file, commands do not, and
        // lines sent after the session ends are dropped.
        veraz::LogWriteLine(veraz::kLogErrors, u"on");
        veraz::LogWriteLine(veraz::kLogCommands, u"off by default");
    }
    veraz::LogWriteLine(veraz::kLogErrors, u"after shutdown");
    EXPECT_EQ(ReadAll(path), "on\r\n");
}

TEST(LogSession, TraceTreeWrittenAtShutdown) {
    TempFolder folder;
    auto path = folder / "Vorlith.log";
    {
        LogSession session(path, true);
        ASSERT_NE(session.Profiler(), nullptr);
        veraz::TraceScope main("Main");
        { veraz::TraceScope init("App.Init"); }
    }
    EXPECT_EQ(veraz::ozTraceProfiler::Installed(), nullptr);
    std::string log = ReadAll(path);
    // A nested scope appears indented under its parent in the profile.
    EXPECT_NE(log.find("Trace profile:\r\n  Main: count 1,"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n    App.Init: count 1,"), std::string::npos) << log;
}
