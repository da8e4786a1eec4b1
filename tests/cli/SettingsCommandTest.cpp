/*
 * Tests the settings and paths commands with the profile locations redirected into a temporary
 * folder. ProfileTest sets VORLITH_CONFIG and VORLITH_HOME before each test and unsets them after
 * it. RunCli passes the environment on, so every run reads and writes only there. settings prints
 * one JSON object per line with key, type, value, default and stored. --set prints lines whose
 * first is the changed key, and --get prints a single object.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/TempFolder.h"
#include "tests/cli/RunCli.h"

namespace {

// Points the settings file and user folder of every vorlith-cli run into a test folder.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VORLITH_CONFIG", (m_folder / "config" / "settings.ini").c_str(), 1);
        ::setenv("VORLITH_HOME", (m_folder / "user").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORLITH_CONFIG");
        ::unsetenv("VORLITH_HOME");
    }
    // Each output line is parsed as its own JSON document; a line that is not JSON throws and
    // fails the test.
    std::vector<nlohmann::json> Lines(const std::string& out) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    TempFolder m_folder;
};

}  // namespace

using SettingsCommand = ProfileTest;
using PathsCommand = ProfileTest;

TEST_F(SettingsCommand, ListsEveryKeyThenChangesOne) {
    CliResult all = RunCli({"settings"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    auto lines = Lines(all.out);
    // With no settings file there are 30 keys, each reported as default and not stored.
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0]["key"], "General.OpenFileMRUSize");
    for (const auto& line : lines) {
        EXPECT_EQ(line["default"], true) << line;
        EXPECT_EQ(line["stored"], false) << line;
    }
    // Only listing has happened so far, so the config folder must not exist yet.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "config"));  // showing writes nothing

    struct Case {
        const char* assignment;
        nlohmann::json value;
    };
    const Case cases[] = {
        {"View.TabSize=0x10", 16},
        {"SpellCompletion.flags=-1", -1},
        {"View.SoftTabs=true", true},
        {"View.ShowFolding=0", false},
        {"Theme.FontFace=Noto Sans Mono CJK JP", "Noto Sans Mono CJK JP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        CliResult set = RunCli({"settings", "--set", c.assignment});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        EXPECT_EQ(Lines(set.out).at(0)["value"], c.value);
        EXPECT_EQ(Lines(set.out).at(0)["stored"], true);
    }
    CliResult get = RunCli({"settings", "--get", "View.TabSize"});
    ASSERT_EQ(get.exitCode, 0);
    // Later runs read the value from settings.ini, so TabSize is still 16 from the first case, no
    // longer default and stored.
    EXPECT_EQ(nlohmann::json::parse(get.out), (nlohmann::json{{"key", "View.TabSize"},
                                                              {"type", "integer"},
                                                              {"value", 16},
                                                              {"default", false},
                                                              {"stored", true}}));

    // An empty string brings the default back.
    CliResult reset = RunCli({"settings", "--set", "Theme.FontFace="});
    ASSERT_EQ(reset.exitCode, 0) << reset.err;
    // The value is the built-in default for Theme.FontFace, and default is true again.
    EXPECT_EQ(Lines(reset.out).at(0)["value"], "ＭＳ ゴシック");
    EXPECT_EQ(Lines(reset.out).at(0)["default"], true);
}

TEST_F(SettingsCommand, BadRequestsFailAndChangeNothing) {
    // A file is written first so that "before" has content every failing case can be compared
    // against.
    ASSERT_EQ(RunCli({"settings", "--set", "View.TabSize=3"}).exitCode, 0);
    const std::string before = ReadAll(m_folder / "config" / "settings.ini");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    };
    const Case cases[] = {
        {{"settings", "--get", "View.tabsize"}, 1, "vorlith-cli: unknown setting: View.tabsize\n"},
        {{"settings", "--set", "View.TabSize"}, 1, "vorlith-cli: --set takes KEY=VALUE\n"},
        {{"settings", "--set", "View.TabSize=4x"},
         1,
         "vorlith-cli: View.TabSize takes a 32-bit integer, not \"4x\"\n"},
        {{"settings", "--set", "View.SoftTabs=yes"},
         1,
         "vorlith-cli: View.SoftTabs takes true or false, not \"yes\"\n"},
        {{"settings", "--set", "Pane.FontFace=" + std::string(32, 'x')},
         1,
         "vorlith-cli: Pane.FontFace holds at most 31 UTF-16 units\n"},
        {{"settings", "--get", "View.TabSize", "--set", "View.TabSize=1"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        CliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        if (c.err) {
            EXPECT_EQ(result.err, c.err);
        }
    }
    // None of the rejected requests changed a single byte of the stored file.
    EXPECT_EQ(ReadAll(m_folder / "config" / "settings.ini"), before);

    // A file that cannot be parsed is not replaced from the command line.
    WriteAll(m_folder / "config" / "settings.ini", "[Settings\n");
    CliResult broken = RunCli({"settings", "--set", "View.TabSize=2"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(ReadAll(m_folder / "config" / "settings.ini"), "[Settings\n");
}

TEST_F(PathsCommand, ShowsTheProfileFoldersAndFoundFiles) {
    CliResult result = RunCli({"paths"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["settingsFile"], (m_folder / "config" / "settings.ini").string());
    EXPECT_EQ(json["userFolder"], (m_folder / "user").string());
    EXPECT_EQ(json["userBundles"], (m_folder / "user" / "Bundles").string());
    // No shell variables file exists yet, so the value is the empty string.
    EXPECT_EQ(json["shellVariablesFile"], "");
    // These values depend on where the program runs, so only their type is checked.
    for (const char* key : {"root", "bundles", "themes", "support", "logFile", "temporaryParent"}) {
        EXPECT_TRUE(json[key].is_string()) << key;
    }

    std::filesystem::create_directories(m_folder / "user");
    // An empty file with this name is enough to be found and reported.
    WriteAll(m_folder / "user" / "Vorlith.shellvariables.xml", "");
    json = nlohmann::json::parse(RunCli({"paths"}).out);
    EXPECT_EQ(json["shellVariablesFile"],
              (m_folder / "user" / "Vorlith.shellvariables.xml").string());
}
