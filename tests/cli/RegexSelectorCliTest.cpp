/*
 * Tests the regex command and the selector command. regex prints a pattern's matches in a text as
 * JSON, or with --replace prints the replaced text. selector prints as JSON whether a scope
 * selector matches a scope path. Match positions are counted in characters, not UTF-8 bytes. A
 * group that did not take part prints as null.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/RunCli.h"

TEST(CliRegex, MatchesAsJson) {
    CliResult result = RunCli({"regex", "(\\w)(x)?(\\w+)", "日本 ab cd", "--all"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json["matches"].size(), 3u);
    const auto& second = json["matches"][1];
    // In "日本 ab cd" the two kanji take indexes 0 and 1 and the space 2, so "ab" spans 3 to 5. In
    // UTF-8 bytes "ab" would start at 7.
    EXPECT_EQ(second["start"], 3);
    EXPECT_EQ(second["end"], 5);
    EXPECT_EQ(second["groups"][1]["text"], "a");
    EXPECT_TRUE(second["groups"][2].is_null());  // did not take part
    EXPECT_EQ(json["matches"][0]["groups"][0]["text"], "日本");

    // With --flags 32, "B" is expected to match the lower-case b at index 1.
    result = RunCli({"regex", "B", "abcb", "--flags", "32"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json["matches"].size(), 1u);  // the first only, without --all
    EXPECT_EQ(json["matches"][0]["start"], 1);

    result = RunCli({"regex", "z", "abc"});
    EXPECT_EQ(nlohmann::json::parse(result.out)["matches"].size(), 0u);
}

TEST(CliRegex, ReplacesAndFails) {
    CliResult result = RunCli({"regex", "(\\w+)", "one two", "--replace", "\\u$1", "--flags", "2"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "One two\n");

    // The text argument "-" makes the command read the text from standard input, given as RunCli's
    // second argument.
    result =
        RunCli({"regex", "(\\w+)", "-", "--replace", "<$1>", "--flags", "2", "--all"}, "one two\n");
    EXPECT_EQ(result.out, "<one> <two>\n");

    result = RunCli({"regex", "a(", "abc"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vorlith-cli: pattern does not compile: a(\n");
    // A pattern with no text is a usage error, exit 2.
    EXPECT_EQ(RunCli({"regex", "a"}).exitCode, 2);
}

TEST(CliSelector, MatchResultAsJson) {
    CliResult result =
        RunCli({"selector", "meta.block string", "source.c meta.block string.quoted"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The output is compared as exact text, so key order and the compact one-line form both
    // matter.
    EXPECT_EQ(result.out,
              "{\"matched\":true,\"rank\":1,\"score\":1,\"selector\":\"meta.block string\"}\n");

    result = RunCli({"selector", "(string|comment) - x", "source.c"});
    auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["matched"], false);
    // The printed selector is the parsed selector written back out, with its own spacing, not the
    // text that was passed in.
    EXPECT_EQ(json["selector"], "( string |comment ) - x");
}
