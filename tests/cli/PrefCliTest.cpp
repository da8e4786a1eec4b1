/*
 * Tests the pref command and grammar choice by file extension. pref looks up one bundle preference
 * for a scope path and prints a JSON object with kind, scope and value. The extension tests cover
 * scopes, highlight and scope-at. Pref runs one lookup, expects exit 0 and parses stdout. A bundle
 * written into a temporary folder adds a list-kind setting under a scope of its own. That setting
 * also shows the null result for a scope with no match.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/TempFolder.h"
#include "tests/cli/RunCli.h"

namespace {

const std::string kBundles = std::string(VORLITH_FIXTURES_DIR) + "/bundles";

// The user bundle folder is a path not expected to exist, so the lookup sees only `bundles`. A
// nonzero exit is reported together with stderr, but parsing still runs on whatever was printed.
nlohmann::json Pref(const std::string& key, const std::string& path, const std::string& bundles) {
    const CliResult result = RunCli({"pref", key, path, "--bundles", bundles, "--user-bundles",
                                     "/nonexistent/user/bundles"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return nlohmann::json::parse(result.out);
}

}  // namespace

TEST(PrefCommand, EachKindOfSettingForAScopePath) {
    const auto indent = Pref("increaseIndentPattern", "source.ruby meta.class.ruby", kBundles);
    EXPECT_EQ(indent["kind"], "string");
    // The reported scope is the preference's own scope, source.ruby, not the longer path that was
    // asked about.
    EXPECT_EQ(indent["scope"], "source.ruby");
    EXPECT_TRUE(indent["value"].get<std::string>().starts_with("(?x)"));

    const auto variables = Pref("shellVariables", "source.python string", kBundles);
    EXPECT_EQ(variables["kind"], "pairs");
    // A pairs value is an array of two-element arrays; its first pair here is TM_COMMENT_START
    // with "# ".
    EXPECT_EQ(variables["value"][0], nlohmann::json::array({"TM_COMMENT_START", "# "}));

    TempFolder bundles;
    std::filesystem::create_directories(bundles / "X.tmbundle/Preferences");
    // A minimal preference file: a plist dict with scope source.x and a settings dict whose
    // completions entry is an array of strings.
    WriteAll(bundles / "X.tmbundle/Preferences/c.tmPreferences",
             "<plist><dict><key>scope</key><string>source.x</string><key>settings</key><dict>"
             "<key>completions</key><array><string>one</string><string>two</string></array>"
             "</dict></dict></plist>");
    const auto list = Pref("completions", "source.x", bundles.Path());
    EXPECT_EQ(list["kind"], "list");
    EXPECT_EQ(list["value"], nlohmann::json::array({"one", "two"}));
    // Not defined for that scope: no value, and no failure.
    const auto none = Pref("completions", "source.y", bundles.Path());
    EXPECT_TRUE(none["kind"].is_null());
    EXPECT_TRUE(none["value"].is_null());
}

TEST(GrammarsFromBundles, ScopesAndHighlightChooseByExtension) {
    TempFolder folder;
    WriteAll(folder / "a.rb", "class A\nend\n");
    WriteAll(folder / "a.unknown", "text\n");
    const std::string theme = std::string(VORLITH_FIXTURES_DIR) + "/themes/Dawn.tmTheme";

    const CliResult scopes = RunCli({"scopes", "--bundles", kBundles, (folder / "a.rb").string()});
    ASSERT_EQ(scopes.exitCode, 0) << scopes.err;
    // The first span, columns 0 to 5, is the word "class" with the full Ruby scope stack.
    EXPECT_TRUE(scopes.out.starts_with("[[0,5,\"source.ruby meta.class.ruby keyword.control"))
        << scopes.out;
    // Two --bundles: a single bundle folder and a folder of bundles.
    const CliResult html = RunCli({"highlight", "--bundles", kBundles + "/HTML.tmbundle",
                                   "--bundles", kBundles, "--theme", theme, "--format", "ansi",
                                   (folder / "a.rb").string()});
    EXPECT_EQ(html.exitCode, 0) << html.err;
    // "\x1b[" starts an ANSI escape sequence, so finding one shows colour was applied in the ansi
    // format.
    EXPECT_NE(html.out.find("\x1b["), std::string::npos);

    const CliResult unknown =
        RunCli({"scopes", "--bundles", kBundles, (folder / "a.unknown").string()});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("no grammar for the extension"), std::string::npos);
    const CliResult missing =
        RunCli({"scope-at", "--bundles", "/nonexistent", (folder / "a.rb").string(), "0", "0"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("not a folder"), std::string::npos);
}
