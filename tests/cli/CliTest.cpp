/*
 * Checks the conventions the command-line tool's subcommands share. Help and version print to
 * standard output with exit code 0, usage errors exit with 2, and runtime failures exit with 1 and
 * print one prefixed line on standard error. "info" reports a file's size, whether it is valid
 * UTF-8 and whether it is writable.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/TempFolder.h"
#include "tests/cli/RunCli.h"

// Conventions every subcommand shares.
TEST(Cli, HelpVersionAndUsageErrors) {
    CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("info"), std::string::npos);

    CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("vorlith-cli ", 0), 0u);

    EXPECT_EQ(RunCli({}).exitCode, 2);
    EXPECT_EQ(RunCli({"no-such-command"}).exitCode, 2);
    // "info" without its file argument is a usage error, yet "info --help" still succeeds.
    EXPECT_EQ(RunCli({"info"}).exitCode, 2);
    EXPECT_EQ(RunCli({"info", "--help"}).exitCode, 0);
}

TEST(Cli, InfoDescribesAFileAsJson) {
    TempFolder folder;
    WriteAll(folder / "a.txt", "日本語\n");
    CliResult result = RunCli({"info", (folder / "a.txt").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto json = nlohmann::json::parse(result.out);
    // Three characters of three UTF-8 bytes each, plus the line end: 3 × 3 + 1 = 10.
    EXPECT_EQ(json["bytes"], 10);
    EXPECT_EQ(json["validUtf8"], true);
    EXPECT_EQ(json["writable"], true);

    WriteAll(folder / "b.txt", "\x93\xfa\x96\x7b");  // CP932 bytes
    ::chmod((folder / "b.txt").c_str(), 0444);
    result = RunCli({"info", "--text", (folder / "b.txt").string()});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("4 bytes, not UTF-8, read-only"), std::string::npos) << result.out;
}

TEST(Cli, FailureIsOneLineOnStandardError) {
    CliResult result = RunCli({"info", "/no/such/file"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.empty());
    EXPECT_EQ(result.err, "vorlith-cli: cannot read /no/such/file\n");
}
