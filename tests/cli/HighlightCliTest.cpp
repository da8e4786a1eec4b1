/*
 * Runs the "highlight" and "scope-at" subcommands on a small C source file with the C grammar
 * fixtures and two theme fixtures. HTML output is compared byte for byte with stored golden pages,
 * ANSI output is checked line by line for its closing reset, and scope-at is checked through the
 * JSON it prints. Arguments splices the grammar-file options between the subcommand words and the
 * rest, so each call names both grammar files. The failure cases show which errors exit with 1
 * (bad theme, no grammar) and which exit with 2 (unknown format, missing theme).
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/cli/RunCli.h"

namespace {

const std::filesystem::path kFixtures(VORLITH_FIXTURES_DIR);
const std::filesystem::path kData =
    std::filesystem::path(VORLITH_SOURCE_DIR) / "tests/data/highlight";

// Each grammar file needs its own --grammar-file flag, so the list alternates flag and path.
std::vector<std::string> GrammarArguments() {
    const auto syntaxes = kFixtures / "bundles/C.tmbundle/Syntaxes";
    return {"--grammar-file", (syntaxes / "C.plist").string(), "--grammar-file",
            (syntaxes / "Platform.tmLanguage").string()};
}

// head and tail are taken by value, so head can be extended and returned without touching the
// caller's lists.
std::vector<std::string> Arguments(std::vector<std::string> head, std::vector<std::string> tail) {
    const auto grammar = GrammarArguments();
    head.insert(head.end(), grammar.begin(), grammar.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

std::string Theme(const std::string& name) { return (kFixtures / "themes" / name).string(); }

}  // namespace

// Golden pages, checked by hand once; VORLITH_UPDATE_GOLDEN=1 writes them anew.
TEST(CliHighlight, HtmlMatchesTheGoldenPages) {
    const auto input = (kData / "c/main.c").string();
    const struct {
        std::string theme;
        std::string expected;
    } cases[] = {{"Dawn.tmTheme", "c/main.dawn.html"},
                 {"Twilight.tmTheme", "c/main.twilight.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        const CliResult result =
            RunCli(Arguments({"highlight"}, {"--theme", Theme(c.theme), input}));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto expectedPath = kData / c.expected;
        // Only the first character is checked, so any value starting with '1' rewrites the golden
        // file; the comparison that follows then passes against the freshly written page.
        if (const char* update = std::getenv("VORLITH_UPDATE_GOLDEN"); update && *update == '1')
            WriteAll(expectedPath, result.out);
        EXPECT_EQ(result.out, ReadAll(expectedPath));
    }
}

TEST(CliHighlight, AnsiEndsEveryLineWithAReset) {
    const CliResult result =
        RunCli(Arguments({"highlight", "--format", "ansi"},
                         {"--theme", Theme("Twilight.tmTheme"), (kData / "c/main.c").string()}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::size_t lines = 0;
    // Walks every line end and compares the four bytes just before it with the reset sequence ESC
    // [ 0 m, which is four bytes long.
    for (std::size_t at = result.out.find('\n'); at != std::string::npos;
         at = result.out.find('\n', at + 1)) {
        ++lines;
        EXPECT_EQ(result.out.compare(at - 4, 4, "\x1b[0m"), 0) << "line " << lines;
    }
    EXPECT_EQ(lines, 17u);  // the file's lines, without an extra one for its final line end
    // At least one span sets a 24-bit foreground colour; "38;2;" is the ANSI form followed by red,
    // green and blue values.
    EXPECT_NE(result.out.find("\x1b[0;38;2;"), std::string::npos);
}

TEST(CliHighlight, Failures) {
    const auto input = (kData / "c/main.c").string();
    CliResult result = RunCli(Arguments({"highlight"}, {"--theme", input, input}));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vorlith-cli: not a theme: " + input + "\n");

    // Without the grammar options no grammar covers the input's extension. That is a runtime
    // failure with exit code 1, unlike the usage errors below.
    result = RunCli({"highlight", "--theme", Theme("Dawn.tmTheme"), input});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vorlith-cli: no grammar for the extension of " + input + "\n");

    result = RunCli(
        Arguments({"highlight", "--format", "pdf"}, {"--theme", Theme("Dawn.tmTheme"), input}));
    // An unknown output format and a missing --theme are both usage errors, exit code 2.
    EXPECT_EQ(result.exitCode, 2);
    result = RunCli(Arguments({"highlight"}, {input}));  // no theme
    EXPECT_EQ(result.exitCode, 2);
}

TEST(CliScopeAt, ShowsScopeSegmentEntryAndColours) {
    const auto input = (kData / "c/main.c").string();
    // Line 12 (from 0): "\tconst char *text = \"x < y...", column 21 is the x in the string.
    CliResult result =
        RunCli(Arguments({"scope-at"}, {"--theme", Theme("Dawn.tmTheme"), input, "12", "21"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["line"], 12);
    EXPECT_EQ(json["column"], 21);
    const std::string scope = json["scope"];
    EXPECT_TRUE(scope.starts_with("source.c ")) << scope;
    EXPECT_NE(scope.find("string.quoted.double.c"), std::string::npos) << scope;
    EXPECT_EQ(json["segment"]["text"], "x < y");
    EXPECT_EQ(json["themeItem"]["name"], "String");
    EXPECT_EQ(json["style"]["foreground"], json["themeItem"]["foreground"]);
    // The style's foreground must equal the matched theme item's foreground, while its background
    // is pinned to a fixed colour.
    EXPECT_EQ(json["style"]["background"], "#F9F9F9");

    // Without a theme: the scope and the segment only.
    result = RunCli(Arguments({"scope-at"}, {input, "0", "0"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json = nlohmann::json::parse(result.out);
    EXPECT_TRUE(json["themeItem"].is_null());
    EXPECT_TRUE(json["style"].is_null());
    EXPECT_EQ(json["segment"]["start"], 0);

    // Past the end of a line: an empty path and no segment.
    result = RunCli(Arguments({"scope-at"}, {input, "0", "500"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["scope"], "");
    EXPECT_TRUE(json["segment"].is_null());

    // A line past the end of the file, by contrast, fails with exit code 1.
    result = RunCli(Arguments({"scope-at"}, {input, "99", "0"}));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("line 99 is past the end"), std::string::npos) << result.err;
}
