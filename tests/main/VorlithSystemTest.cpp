/*
 * Tests the VorlithSystem life cycle. Start loads settings, histories, shell variables, bundles
 * and themes, and sets up libraries through SystemServices; MarkStarted records that start-up
 * finished. Exit, or the destructor, then writes state back, unloads the regex library and removes
 * the temporary folder. The Fixture supplies counting service callbacks and an in-memory
 * shell-variables file, so each test can check what was loaded, unloaded and written. State is
 * written back only after both a successful Start and MarkStarted.
 */
#include <gtest/gtest.h>

#include "libkel_app/ScriptedUi.h"
#include "libkel_onig/RegexLibrary.h"
#include "src/main/VorlithSystem.h"
#include "tests/TempFolder.h"
#include "tests/main/TestPaths.h"
#include "veraz/log/ozTraceProfiler.h"

using Vorlith::App::ScriptedUi;
using Vorlith::App::SystemServices;
using Vorlith::App::SystemState;
using Vorlith::App::VorlithSystem;
namespace fs = std::filesystem;

namespace {

// Per-test state: flags choose whether the regex library and the converter are reported present,
// and counters record load and unload calls.
struct Fixture {
    TempFolder folder;
    ScriptedUi ui;
    std::shared_ptr<FakeShellVariablesFile> shellFile = std::make_shared<FakeShellVariablesFile>();
    int regexLoads = 0;
    int regexUnloads = 0;
    bool regexPresent = true;
    bool converterPresent = true;

    // The callbacks capture this, so the Fixture must outlive any VorlithSystem built from these
    // services.
    SystemServices Services() {
        SystemServices services;
        services.loadRegexLibrary = [this] {
            ++regexLoads;
            return regexPresent;
        };
        services.unloadRegexLibrary = [this] { ++regexUnloads; };
        services.converterAvailable = [this] { return converterPresent; };
        services.shellVariablesFile = shellFile;
        return services;
    }
    // Matches the VORLITH_CONFIG path that PathsIn sets.
    fs::path SettingsFile() { return folder / "config" / "settings.ini"; }
};

}  // namespace

TEST(VorlithSystem, StartedSystemWritesBackAndCleansUp) {
    Fixture f;
    fs::create_directories(f.SettingsFile().parent_path());
    // Prefilled with a history capacity of 3, a tab size of 8, and a text history holding text1
    // and text3 with text2 missing.
    WriteAll(f.SettingsFile(),
             "[Settings]\nGeneral.findHistoryMRUSize=3\nView.TabSize=8\n"
             "[Sys\\FindHistory\\TextMRU]\ntext1=\"a\"\ntext3=\"c\"\n");
    fs::path temporary;
    {
        VorlithSystem system(f.ui, PathsIn(f.folder.Path()), f.Services());
        ASSERT_TRUE(system.Start());
        // After Start the state is still Starting; MarkStarted is a separate call.
        EXPECT_EQ(system.State(), SystemState::Starting);
        EXPECT_TRUE(system.RegexLibraryLoaded());
        EXPECT_EQ(system.GetSettings().tabSize, 8);
        // The capacity comes from General.findHistoryMRUSize, and the gap in the numbered keys is
        // closed when they are read.
        EXPECT_EQ(system.GetHistories().text.Capacity(), 3u);
        EXPECT_EQ(system.GetHistories().text.Entries(), (std::vector<std::u16string>{u"a", u"c"}));
        temporary = system.Paths().temporaryFolder;
        ASSERT_TRUE(fs::is_directory(temporary));
        // A file left inside, which Exit must remove along with the folder.
        WriteAll(temporary / "script.sh", "echo hi");

        system.MarkStarted();
        system.GetSettings().softTabs = true;
        system.GetHistories().text.Add(u"new");
        system.GetShellVariables().SetVariables({{u"NAME", u"value"}});
        // Exit saves, unloads the regex library once and removes the temporary folder before it
        // returns.
        system.Exit();
        EXPECT_EQ(system.State(), SystemState::Exiting);
        EXPECT_EQ(f.regexUnloads, 1);
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_TRUE(system.Paths().temporaryFolder.empty());
    }  // a second Exit from the destructor does nothing
    // Still one unload after the destructor has run.
    EXPECT_EQ(f.regexUnloads, 1);
    EXPECT_TRUE(f.ui.Messages().empty());

    std::string file = ReadAll(f.SettingsFile());
    EXPECT_NE(file.find("View.SoftTabs=1\n"), std::string::npos) << file;
    EXPECT_NE(file.find("View.TabSize=8\n"), std::string::npos);
    // The new entry goes first and the older ones are renumbered after it, giving "new", "a", "c"
    // as text1 to text3.
    EXPECT_NE(file.find("text1=\"new\"\ntext2=\"a\"\ntext3=\"c\"\n"), std::string::npos);
    // Saved into the user folder that PathsIn set, under the file name ShellVariables uses.
    auto userFile = f.folder / "user" / "Vorlith.shellvariables.xml";
    EXPECT_EQ(f.shellFile->files[userFile],
              (std::vector<Vorlith::App::ShellVariable>{{u"NAME", u"value"}}));
}

// Whatever ends start-up early, the store and the user folder stay as they were.
TEST(VorlithSystem, FailedOrUnfinishedStartWritesNothing) {
    struct Case {
        const char* name;
        bool regex;
        bool converter;
        bool markStarted;
        std::vector<std::u16string> messages;
    };
    // Each case sets what the services report and lists the messages the UI must show; MarkStarted
    // is never called in any of them.
    const Case cases[] = {
        {"regex library missing", false, true, false, {u"onig.dll が見つかりません。"}},
        {"converter missing",
         true,
         false,
         false,
         {u"iconv.dll が見つかりません。", u"iconv_open(\"UTF-16LE\", \"CP932\")"}},
        {"window never came up", true, true, false, {}},
    };
    const std::string before = "[Settings]\nView.TabSize=8\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.regexPresent = c.regex;
        f.converterPresent = c.converter;
        fs::create_directories(f.SettingsFile().parent_path());
        WriteAll(f.SettingsFile(), before);
        {
            VorlithSystem system(f.ui, PathsIn(f.folder.Path()), f.Services());
            // Start succeeds only when both the regex library and the converter are present.
            EXPECT_EQ(system.Start(), c.regex && c.converter);
            // Changes made after Start must be discarded, because start-up is never marked
            // finished.
            system.GetSettings().tabSize = 2;
            system.GetHistories().text.Add(u"lost");
            system.GetShellVariables().SetVariables({{u"NAME", u"value"}});
        }
        std::vector<std::u16string> shown;
        for (const auto& m : f.ui.Messages()) shown.push_back(m.text);
        EXPECT_EQ(shown, c.messages);
        // The settings file is byte-for-byte unchanged.
        EXPECT_EQ(ReadAll(f.SettingsFile()), before);
        EXPECT_TRUE(f.shellFile->writes.empty());
        // Not even the user folder is created.
        EXPECT_FALSE(fs::exists(f.folder / "user"));
        EXPECT_TRUE(fs::is_empty(f.folder / "tmp"));  // no temporary folder left behind
        // The unload callback runs once only if loading succeeded.
        EXPECT_EQ(f.regexUnloads, c.regex ? 1 : 0);
    }
}

TEST(VorlithSystem, TraceScopesSpanStartUpAndShutdown) {
    veraz::ozTraceProfiler profiler;
    // The profiler is installed before the system is built, so start-up scopes are recorded. It is
    // removed only after the destructor, so shutdown scopes are recorded too.
    veraz::ozTraceProfiler::Install(&profiler);
    {
        Fixture f;
        VorlithSystem system(f.ui, PathsIn(f.folder.Path()), f.Services());
        ASSERT_TRUE(system.Start());
        EXPECT_FALSE(system.SystemInit());  // once per process
    }
    veraz::ozTraceProfiler::Install(nullptr);
    auto report = profiler.Report();
    // One top-level Main line plus two indented children, App.Init and App.Term, which may come in
    // either order.
    ASSERT_EQ(report.size(), 3u);
    // rfind with position 0 returning 0 means the line starts with that text.
    EXPECT_EQ(report[0].rfind("Main: count 1,", 0), 0u) << report[0];
    std::string children = report[1] + report[2];
    EXPECT_NE(children.find("  App.Init: count 1,"), std::string::npos) << children;
    EXPECT_NE(children.find("  App.Term: count 1,"), std::string::npos) << children;
}

TEST(VorlithSystem, UnreadableSettingsAreLoggedAndKeptAside) {
    Fixture f;
    fs::create_directories(f.SettingsFile().parent_path());
    // The duplicate key makes the whole file unreadable.
    WriteAll(f.SettingsFile(), "[Settings]\nView.TabSize=8\nView.TabSize=2\n");
    auto paths = PathsIn(f.folder.Path());
    const fs::path log = paths.logFile;
    {
        VorlithSystem system(f.ui, paths, f.Services());
        system.StartLogging();
        ASSERT_TRUE(system.Start());
        // None of its values are used; every setting keeps its default.
        EXPECT_EQ(system.GetSettings(), Vorlith::App::Settings());
        system.MarkStarted();
    }
    EXPECT_NE(ReadAll(log).find("duplicate key name"), std::string::npos) << ReadAll(log);
    // The unreadable text is kept unchanged under the settings file name plus ".broken".
    EXPECT_EQ(ReadAll(f.SettingsFile().string() + ".broken"),
              "[Settings]\nView.TabSize=8\nView.TabSize=2\n");
    // After a started run ends, the defaults are saved in its place, including a tab size of 4.
    EXPECT_NE(ReadAll(f.SettingsFile()).find("View.TabSize=4\n"), std::string::npos);
}

// The program's own libraries and readers, end to end in a scratch profile.
TEST(VorlithSystem, StartsAndStopsWithTheStandardServices) {
    TempFolder folder;
    ScriptedUi ui;
    auto paths = PathsIn(folder.Path());
    {
        // Without explicit services the standard ones are used, including the real regex library.
        VorlithSystem system(ui, paths);
        ASSERT_TRUE(system.Start());
        EXPECT_TRUE(system.RegexLibraryLoaded());
        EXPECT_TRUE(libkel_onig::IsRegexLibraryLoaded());
        system.MarkStarted();
        system.GetShellVariables().SetVariables({{u"LANG", u"ja_JP.UTF-8"}});
    }
    // Destroying the system unloaded the library for the whole process.
    EXPECT_FALSE(libkel_onig::IsRegexLibraryLoaded());
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(fs::exists(paths.settingsFile));
    // The temporary folder was removed on shutdown.
    EXPECT_TRUE(fs::is_empty(folder / "tmp"));

    // A second system on the same paths reads back the shell variables the first one saved.
    VorlithSystem again(ui, paths);
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(again.GetShellVariables().Variables(),
              (std::vector<Vorlith::App::ShellVariable>{{u"LANG", u"ja_JP.UTF-8"}}));
}

TEST(VorlithSystem, StartLoadsTheShippedAndUserBundles) {
    Fixture f;
    const auto paths = PathsIn(f.folder.Path());
    // A minimal command plist, written into both a shipped bundle and a user bundle.
    const std::string command =
        "<plist><dict><key>name</key><string>Run</string><key>uuid</key><string>U</string>"
        "</dict></plist>";
    fs::create_directories(paths.bundles / "Ruby.tmbundle/Commands");
    WriteAll(paths.bundles / "Ruby.tmbundle/Commands/run.tmCommand", command);
    fs::create_directories(paths.userBundles / "Mine.tmbundle/Commands");
    WriteAll(paths.userBundles / "Mine.tmbundle/Commands/run.tmCommand", command);

    VorlithSystem system(f.ui, paths, f.Services());
    ASSERT_TRUE(system.Start());
    const auto& bundles = system.Bundles().Bundles();
    ASSERT_EQ(bundles.size(), 2u);
    // Shipped bundles come first and are marked shipped; the name is the folder name without
    // ".tmbundle".
    EXPECT_EQ(bundles[0]->name, u"Ruby");
    EXPECT_TRUE(bundles[0]->shipped);
    EXPECT_EQ(bundles[1]->name, u"Mine");
    EXPECT_FALSE(bundles[1]->shipped);
    EXPECT_EQ(bundles[1]->commands.size(), 1u);
    // SystemTerm releases the loaded bundles.
    system.SystemTerm();
    EXPECT_TRUE(system.Bundles().Bundles().empty());
}

TEST(VorlithSystem, StartLoadsTheProgramThenTheUserThemes) {
    Fixture f;
    const auto paths = PathsIn(f.folder.Path());
    const auto theme = [](const std::string& name) {
        return "<plist><dict><key>name</key><string>" + name +
               "</string><key>settings</key><array/></dict></plist>";
    };
    fs::create_directories(paths.themes);
    WriteAll(paths.themes / "Shipped.tmTheme", theme("Shipped"));
    // The .txt file is skipped even though its content is a valid theme, while the .tmTheme and
    // .plist files are loaded.
    WriteAll(paths.themes / "notes.txt", theme("Not a theme file name"));
    fs::create_directories(paths.userThemes);
    WriteAll(paths.userThemes / "Mine.plist", theme("Mine"));

    VorlithSystem system(f.ui, paths, f.Services());
    ASSERT_TRUE(system.Start());
    ASSERT_EQ(system.Themes().size(), 2u);
    EXPECT_EQ(system.Themes()[0]->Name(), u"Shipped");
    // Program themes come before user themes.
    EXPECT_EQ(system.Themes()[1]->Name(), u"Mine");
    // SystemTerm releases the loaded themes as well.
    system.SystemTerm();
    EXPECT_TRUE(system.Themes().empty());
}
