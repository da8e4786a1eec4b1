/*
 * Runs the command-line tool's "bundles" and "lint" subcommands against the fixture bundles folder
 * and checks their JSON output, standard error text and exit codes. Each test builds any extra
 * bundle it needs in a temporary folder, runs the tool through RunCli, then parses standard output
 * with nlohmann::json. FindByName picks one bundle out of the returned list, so the tests look a
 * bundle up by its name rather than by its position.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/TempFolder.h"
#include "tests/cli/RunCli.h"

namespace {

const std::string kBundles = std::string(VORLITH_FIXTURES_DIR) + "/bundles";

// Linear search on the "name" field. It returns a pointer into the list, valid while the list
// lives, or null when no entry matches; callers turn null into a test failure with ASSERT_TRUE.
const nlohmann::json* FindByName(const nlohmann::json& list, const std::string& name) {
    for (const auto& entry : list)
        if (entry["name"] == name) return &entry;
    return nullptr;
}

}  // namespace

TEST(BundlesCommand, CatalogueWithCountsFlagsAndItems) {
    TempFolder user;
    // The user bundle has no info.plist, so the catalogue must fall back to the folder name and
    // mark the bundle as not shipped.
    std::filesystem::create_directories(user / "Mine.tmbundle/Snippets");
    WriteAll(user / "Mine.tmbundle/Snippets/s.tmSnippet",
             "<plist><dict><key>name</key><string>Mine</string><key>tabTrigger</key>"
             "<string>mi</string><key>keyEquivalent</key><string>^@k</string>"
             "<key>scope</key><string>source.ruby</string></dict></plist>");
    // "--items" asks for each bundle's item list as well as its counts, and both the shipped
    // folder and the user folder are scanned.
    const CliResult result =
        RunCli({"bundles", "--items", "--bundles", kBundles, "--user-bundles", user.Path()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto bundles = nlohmann::json::parse(result.out)["bundles"];
    // Seven bundles in all, counting the user bundle made above.
    ASSERT_EQ(bundles.size(), 7u);

    const nlohmann::json* ruby = FindByName(bundles, "Ruby");
    ASSERT_TRUE(ruby);
    EXPECT_EQ((*ruby)["displayName"], "Ruby");
    EXPECT_EQ((*ruby)["path"], kBundles + "/Ruby.tmbundle");
    EXPECT_EQ((*ruby)["shipped"], true);
    EXPECT_EQ((*ruby)["counts"]["snippets"], 151);
    // The item list holds one entry per item of every kind, so its size is the sum of the kinds;
    // 151 of them are the snippets counted above.
    EXPECT_EQ((*ruby)["items"].size(), 3u + 11u + 151u + 5u);
    EXPECT_EQ((*ruby)["items"][0]["kind"], "language");
    EXPECT_FALSE((*ruby)["items"][0]["scope"].get<std::string>().empty());

    const nlohmann::json* mine = FindByName(bundles, "Mine");
    ASSERT_TRUE(mine);
    EXPECT_EQ((*mine)["shipped"], false);
    EXPECT_EQ((*mine)["userModified"], true);
    EXPECT_EQ((*mine)["displayName"], "Mine");  // no info.plist: the folder name
    const auto& snippet = (*mine)["items"][0];
    EXPECT_EQ(snippet["kind"], "snippet");
    EXPECT_EQ(snippet["tabTrigger"], "mi");
    EXPECT_EQ(snippet["scope"], "source.ruby");
    // The key equivalent comes back decoded into key and modifier values with a validity flag, not
    // as the raw "^@k" text.
    EXPECT_EQ(snippet["keyEquivalent"],
              nlohmann::json({{"key", 0x4B}, {"modifiers", 0x108}, {"valid", true}}));
}

TEST(LintCommand, ReportsProblemsWithExitCodeOne) {
    // Any problem makes lint exit with 1, with a one-line summary on standard error and the full
    // problem list as JSON on standard output.
    const CliResult fixtures = RunCli({"lint", "--bundles", kBundles});
    EXPECT_EQ(fixtures.exitCode, 1);
    // Two unusable key equivalents, and eight includes of grammars no fixture bundle has.
    EXPECT_EQ(fixtures.err, "vorlith-cli: 10 problem(s) found\n");
    const auto problems = nlohmann::json::parse(fixtures.out)["problems"];
    ASSERT_EQ(problems.size(), 10u);
    EXPECT_EQ(problems[0]["problem"], "invalid key equivalent");
    EXPECT_EQ(problems[0]["text"], "\x03");
    EXPECT_EQ(problems[2]["problem"], "include resolves nowhere");
    EXPECT_EQ(problems[2]["key"], "include");

    TempFolder clean;
    std::filesystem::create_directories(clean / "Ok.tmbundle/Commands");
    WriteAll(clean / "Ok.tmbundle/Commands/a.tmCommand",
             "<plist><dict><key>keyEquivalent</key><string>@r</string></dict></plist>");
    // Here --bundles names a single bundle folder. Its only item has a usable key equivalent, so
    // the problem list is empty and the exit code is 0.
    const CliResult ok = RunCli({"lint", "--bundles", (clean / "Ok.tmbundle").string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.out, "{\"problems\":[]}\n");

    // A path that does not exist is a runtime failure with exit code 1, while an unknown option is
    // a usage error with exit code 2.
    const CliResult missing = RunCli({"lint", "--bundles", (clean / "none").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "vorlith-cli: not a folder: " + (clean / "none").string() + "\n");
    EXPECT_EQ(RunCli({"lint", "--bogus"}).exitCode, 2);
}
