/*
 * Tests for FileLogWriter, which opens its log file at construction, creating missing folders and
 * emptying any old contents. It writes each line, wide or narrow, as UTF-8 ending in CRLF. An
 * unopenable path leaves the writer closed. DefaultPath builds the location from XDG_STATE_HOME,
 * or from HOME when that variable is not an absolute path.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "src/main/FileLogWriter.h"
#include "tests/TempFolder.h"
#include "veraz/log/ozLog.h"

using Vorlith::detail::FileLogWriter;

TEST(FileLogWriter, JapaneseLineIsUtf8WithCrLf) {
    TempFolder folder;
    auto path = folder / "state" / "vorlith" / "Vorlith.log";  // folders are created
    auto writer = std::make_shared<FileLogWriter>(path);
    ASSERT_TRUE(writer->IsOpen());
    writer->WriteWide(u"ミューテックスの作成に失敗しました");
    writer->WriteNarrow("narrow");
    // The expected bytes are the wide line encoded as UTF-8, then the narrow line, each followed
    // by CRLF.
    EXPECT_EQ(ReadAll(path),
              "\xE3\x83\x9F\xE3\x83\xA5\xE3\x83\xBC\xE3\x83\x86\xE3\x83\x83\xE3\x82\xAF\xE3\x82"
              "\xB9\xE3\x81\xAE\xE4\xBD\x9C\xE6\x88\x90\xE3\x81\xAB\xE5\xA4\xB1\xE6\x95\x97\xE3"
              "\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\r\nnarrow\r\n");
}

TEST(FileLogWriter, StartsEmptyEachTime) {
    TempFolder folder;
    auto path = folder / "Vorlith.log";
    WriteAll(path, "last run's lines\r\n");
    FileLogWriter writer(path);
    EXPECT_EQ(ReadAll(path), "");
}

// A regular file where a folder is needed makes creation fail. The closed writer can still be
// attached to a log, and lines sent through it are dropped.
TEST(FileLogWriter, UncreatableFileLeavesLoggingSilent) {
    TempFolder folder;
    WriteAll(folder / "blocker", "a file where a folder should be");
    auto writer = std::make_shared<FileLogWriter>(folder / "blocker" / "Vorlith.log");
    EXPECT_FALSE(writer->IsOpen());

    veraz::ozLog log;
    log.SetHandler(writer);
    log.Channel(0)->WriteLine(u"goes nowhere");  // and does not crash
}

TEST(FileLogWriter, DefaultPathFollowsXdgStateHome) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    std::string savedValue = saved ? saved : "";
    ::setenv("XDG_STATE_HOME", "/somewhere/state", 1);
    EXPECT_EQ(FileLogWriter::DefaultPath(), "/somewhere/state/vorlith/Vorlith.log");
    ::setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", "/home/u", 1);
    // A relative XDG_STATE_HOME is not used, so the path falls back to HOME plus .local/state.
    EXPECT_EQ(FileLogWriter::DefaultPath(), "/home/u/.local/state/vorlith/Vorlith.log");
    if (saved) {
        ::setenv("XDG_STATE_HOME", savedValue.c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
}
