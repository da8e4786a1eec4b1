/*
 * Tests the info, cat and convert commands, which load a file into a document and then report on
 * it, print it or save it. info prints the detected encoding, line end and counts. cat prints the
 * decoded text as UTF-8 with LF ends. convert saves the text under another encoding and line end.
 * Encodings and line ends are given as numbers, and the names info prints show the ones used here:
 * encoding 2 is CP932 and 6 is UTF-8; line end 0 is CRLF and 2 is LF. The fixture redirects
 * settings like ProfileTest, so settings --set affects only later runs in the same test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/TempFolder.h"
#include "tests/cli/RunCli.h"

namespace {

// Every run reads its settings from a test folder, so a new document's
// defaults do not depend on the machine.
class TextCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VORLITH_CONFIG", (folder / "settings.ini").c_str(), 1);
        ::setenv("VORLITH_HOME", (folder / "user").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORLITH_CONFIG");
        ::unsetenv("VORLITH_HOME");
    }
    // Path gives a file in the test folder as a string argument.
    std::string Path(const std::string& name) { return (folder / name).string(); }

    TempFolder folder;
};

}  // namespace

TEST_F(TextCommands, InfoShowsTheLoadersView) {
    // Both lines end in CRLF, and the text ends with a line end, so info counts three lines, the
    // last one empty.
    WriteAll(folder / "a.txt", "abc\r\n\x93\xfa\x96\x7b\r\n");
    CliResult result = RunCli({"info", Path("a.txt")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["encoding"], 2);
    EXPECT_EQ(json["encodingName"], "CP932");
    EXPECT_EQ(json["lineEnd"], 0);
    EXPECT_EQ(json["lineEndName"], "CRLF");
    EXPECT_EQ(json["lines"], 3);
    EXPECT_EQ(json["undecodable"], 0);
    EXPECT_FALSE(json.contains("empty"));

    // --encoding forces the reading instead of detection.
    result = RunCli({"info", Path("a.txt"), "--encoding", "6"});
    json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["encodingName"], "UTF-8");
    EXPECT_EQ(json["undecodable"], 3);  // 93 FA 96; 7B is "{"

    // An empty file is a new document, with the settings' defaults.
    WriteAll(folder / "empty", "");
    // Doc.Eol=2 changes the line end of new documents to LF; the encoding stays at its default, 2.
    ASSERT_EQ(RunCli({"settings", "--set", "Doc.Eol=2"}).exitCode, 0);
    result = RunCli({"info", Path("empty")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["empty"], true);
    EXPECT_EQ(json["encoding"], 2);
    EXPECT_EQ(json["lineEndName"], "LF");
    // Even an empty document has one line.
    EXPECT_EQ(json["lines"], 1);

    // Encoding 9 is rejected as a usage error, exit 2.
    EXPECT_EQ(RunCli({"info", Path("a.txt"), "--encoding", "9"}).exitCode, 2);
}

TEST_F(TextCommands, CatPrintsTheDecodedText) {
    WriteAll(folder / "a.txt", "abc\r\n\x93\xfa\r\n");
    CliResult result = RunCli({"cat", Path("a.txt")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // CRLF comes out as LF, and the two CP932 bytes come out as one three-byte UTF-8 sequence.
    EXPECT_EQ(result.out, "abc\n\xe6\x97\xa5\n");

    WriteAll(folder / "b.txt", "\x1b$BF|\x1b(B");
    // The escape-sequence text is detected without --encoding and prints as the same character as
    // a.txt. With no line end in the file, none is printed.
    EXPECT_EQ(RunCli({"cat", Path("b.txt")}).out, "\xe6\x97\xa5");
    // Forced to UTF-8, each of the two invalid bytes prints as U+FFFD (EF BF BD).
    EXPECT_EQ(RunCli({"cat", Path("a.txt"), "--encoding", "6"}).out,
              "abc\n\xef\xbf\xbd\xef\xbf\xbd\n");

    result = RunCli({"cat", Path("missing")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vorlith-cli: cannot read " + Path("missing") + "\n");
}

TEST_F(TextCommands, ConvertSavesThroughTheDocument) {
    WriteAll(folder / "a.txt", "abc\r\n\x93\xfa\r\n");
    CliResult result =
        RunCli({"convert", Path("a.txt"), Path("b.txt"), "--encoding", "6", "--line-end", "2"});
    // "from" reports the encoding detected when reading, 2.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadAll(folder / "b.txt"), "abc\n\xe6\x97\xa5\n");
    EXPECT_EQ(nlohmann::json::parse(result.out)["from"], 2);

    // As loaded when nothing is given; --from forces the reading.
    ASSERT_EQ(RunCli({"convert", Path("a.txt"), Path("c.txt")}).exitCode, 0);
    EXPECT_EQ(ReadAll(folder / "c.txt"), ReadAll(folder / "a.txt"));
    ASSERT_EQ(RunCli({"convert", Path("b.txt"), Path("d.txt"), "--from", "2", "--encoding", "6"})
                  .exitCode,
              0);
    // b.txt is UTF-8, but --from 2 reads its bytes as CP932, so different characters are written
    // back out as UTF-8.
    EXPECT_EQ(ReadAll(folder / "d.txt"), "abc\n\xe8\xad\x8c\xef\xbd\xa5\n");

    // A question answered no fails with its text; --yes answers it.
    WriteAll(folder / "ro.txt", "old");
    ::chmod((folder / "ro.txt").c_str(), 0444);
    // The 0444 mode makes the save ask a question. Without --yes it is answered no: the question's
    // text is the error and the file keeps "old".
    result = RunCli({"convert", Path("a.txt"), Path("ro.txt")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vorlith-cli: 読取専用のファイルです。それでも保存しますか？\n");
    EXPECT_EQ(ReadAll(folder / "ro.txt"), "old");
    ASSERT_EQ(RunCli({"convert", Path("a.txt"), Path("ro.txt"), "--yes"}).exitCode, 0);
    EXPECT_EQ(ReadAll(folder / "ro.txt"), ReadAll(folder / "a.txt"));

    // A character the target encoding lacks fails with its line.
    WriteAll(folder / "emoji.txt", "a\n\xf0\x9f\x98\x80\n");
    result = RunCli({"convert", Path("emoji.txt"), Path("e.txt"), "--encoding", "2"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vorlith-cli: この文字コードでは保存できない文字があります（2行目）。\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "e.txt"));

    // Line end 3 is rejected as a usage error, exit 2.
    EXPECT_EQ(RunCli({"convert", Path("a.txt"), Path("f.txt"), "--line-end", "3"}).exitCode, 2);
}
