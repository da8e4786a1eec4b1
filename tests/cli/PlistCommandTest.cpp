/*
 * Drives the CLI's plist command end to end through RunCli. It checks that a grammar property list
 * prints as tab-indented JSON, that the JSON converts back with --from-json, and which exit codes
 * and messages each failure gives. The round trip writes the first run's output to disk, converts
 * it to a plist, prints that plist again and compares the text, so any key or value dropped on the
 * way shows as a difference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/TempFolder.h"
#include "tests/cli/RunCli.h"

namespace {

const std::string kFixtures = VORLITH_FIXTURES_DIR;

}  // namespace

TEST(PlistCommand, PrintsJsonAndConvertsBack) {
    const std::string grammar = kFixtures + "/bundles/C.tmbundle/Syntaxes/C.plist";
    CliResult json = RunCli({"plist", grammar});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // rfind with position 0 is a prefix test: the output must begin with an opening brace, a
    // newline and a tab before the first quoted key.
    EXPECT_EQ(json.out.rfind("{\n\t\"", 0), 0u);
    EXPECT_NE(json.out.find("\"scopeName\" : \"source.c\""), std::string::npos);

    // plist -> JSON -> plist -> JSON gives the same text: nothing was lost.
    TempFolder folder;
    WriteAll(folder / "c.json", json.out);
    CliResult back = RunCli(
        {"plist", "--from-json", (folder / "c.json").string(), (folder / "c.tmLanguage").string()});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(RunCli({"plist", (folder / "c.tmLanguage").string()}).out, json.out);
}

TEST(PlistCommand, Failures) {
    TempFolder folder;
    // bad.json does not parse, and its error is expected as the file path followed by the parser's
    // message and a character position. none.json parses, but its top level is an array rather
    // than an object.
    WriteAll(folder / "bad.json", "{a::1}");
    WriteAll(folder / "none.json", "[1]");
    WriteAll(folder / "text.plist", "not a plist");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"plist", (folder / "text.plist").string()},
         1,
         "vorlith-cli: not a property list: " + (folder / "text.plist").string() + "\n"},
        {{"plist", "--from-json", (folder / "bad.json").string(), (folder / "o").string()},
         1,
         "vorlith-cli: " + (folder / "bad.json").string() + ": 構文エラー (character 4)\n"},
        {{"plist", "--from-json", (folder / "none.json").string(), (folder / "o").string()},
         1,
         "vorlith-cli: no JSON object in " + (folder / "none.json").string() + "\n"},
        {{"plist", "--from-json", (folder / "missing.json").string(), (folder / "o").string()},
         1,
         "vorlith-cli: cannot read " + (folder / "missing.json").string() + "\n"},
        {{"plist", "--from-json", (folder / "bad.json").string()}, 2, ""},
        {{"plist", (folder / "text.plist").string(), (folder / "o").string()}, 2, ""},
    };
    // Cases with exit code 2 are usage errors: --from-json without an output path, or a plain
    // print given an extra output path. Their message is left empty, so only the exit code is
    // compared for them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        }
    }
    // Every failing case above names the same output file "o", and none of them may leave it
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "o"));

    // The unquoted key and value are expected to be accepted, so the only fault left is the
    // missing folder "no" in the output path.
    WriteAll(folder / "ok.json", "{a: b}");
    CliResult unwritable = RunCli(
        {"plist", "--from-json", (folder / "ok.json").string(), (folder / "no/o.plist").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(unwritable.err,
              "vorlith-cli: cannot write " + (folder / "no/o.plist").string() + "\n");
}
