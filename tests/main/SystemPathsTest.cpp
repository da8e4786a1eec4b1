/*
 * Tests SystemPaths::Locate, which derives the data, user, settings, log and temporary locations
 * from the executable path and an environment lookup. It also tests helpers on the result:
 * creating and removing a private temporary folder, and finding data files. Sources builds the
 * PathSources input so that each case controls exactly which variables exist.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "src/main/SystemPaths.h"
#include "tests/TempFolder.h"
#include "tests/main/TestPaths.h"

using Vorlith::App::PathSources;
using Vorlith::App::SystemPaths;
namespace fs = std::filesystem;

namespace {

// Builds PathSources from a fixed map; getenv returns nullptr for an absent name, as std::getenv
// does.
PathSources Sources(fs::path executable, std::map<std::string, std::string> env) {
    PathSources sources;
    sources.executable = std::move(executable);
    // The map is moved into the lambda, so the c_str() pointers it returns stay valid for as long
    // as sources.getenv exists.
    sources.getenv = [env = std::move(env)](const char* name) -> const char* {
        auto found = env.find(name);
        return found == env.end() ? nullptr : found->second.c_str();
    };
    return sources;
}

}  // namespace

TEST(SystemPaths, UserFilesFollowTheEnvironment) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* userFolder;
        const char* settingsFile;
        const char* logFile;
    };
    // HOME alone gives the default subfolders, absolute XDG_* values replace them, and relative or
    // empty XDG_* values are ignored. VORLITH_HOME and VORLITH_CONFIG override the user folder and
    // settings file but not the log.
    const Case cases[] = {
        {"home only",
         {{"HOME", "/h"}},
         "/h/.local/share/vorlith",
         "/h/.config/vorlith/settings.ini",
         "/h/.local/state/vorlith/Vorlith.log"},
        {"base folders",
         {{"HOME", "/h"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_STATE_HOME", "/s"}},
         "/d/vorlith",
         "/c/vorlith/settings.ini",
         "/s/vorlith/Vorlith.log"},
        {"relative base folders are ignored",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "d"}, {"XDG_CONFIG_HOME", ""}},
         "/h/.local/share/vorlith",
         "/h/.config/vorlith/settings.ini",
         "/h/.local/state/vorlith/Vorlith.log"},
        {"profile overrides",
         {{"HOME", "/h"},
          {"XDG_DATA_HOME", "/d"},
          {"VORLITH_HOME", "/p/user"},
          {"VORLITH_CONFIG", "/p/my.ini"}},
         "/p/user",
         "/p/my.ini",
         "/h/.local/state/vorlith/Vorlith.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The executable lies in a folder that does not exist, so only the user-side paths depend
        // on the case.
        SystemPaths paths = SystemPaths::Locate(Sources("/nowhere/bin/vorlith", c.env));
        EXPECT_EQ(paths.userFolder, c.userFolder);
        EXPECT_EQ(paths.userBundles, fs::path(c.userFolder) / "Bundles");
        EXPECT_EQ(paths.userThemes, fs::path(c.userFolder) / "Themes");
        EXPECT_EQ(paths.userSupport, fs::path(c.userFolder) / "Support");
        EXPECT_EQ(paths.settingsFile, c.settingsFile);
        EXPECT_EQ(paths.logFile, c.logFile);
        // The temporary parent is /tmp in every case; none of them sets TMPDIR.
        EXPECT_EQ(paths.temporaryParent, "/tmp");
    }

    // Without HOME the password database still gives an absolute home.
    SystemPaths paths = SystemPaths::Locate(Sources("/nowhere/bin/vorlith", {}));
    // The exact folder depends on the account running the test, so only that it is absolute is
    // checked.
    EXPECT_TRUE(paths.userFolder.is_absolute()) << paths.userFolder;
}

TEST(SystemPaths, RootIsTheProgramFolderOnlyWhenItHoldsBundles) {
    TempFolder folder;
    auto bin = folder / "prefix" / "bin";
    fs::create_directories(bin);
    // bin exists, but it holds no Bundles and has no share/vorlith beside it.
    SystemPaths paths = SystemPaths::Locate(Sources(bin / "vorlith", {}));
    EXPECT_EQ(paths.programFolder, bin);
    // Nothing beside it: the prefix the program was built for.
    EXPECT_EQ(paths.root.filename(), "vorlith");
    EXPECT_EQ(paths.root.parent_path().filename(), "share");
    // The fallback root is share/vorlith under the built-in prefix, which is not the test's
    // prefix.
    EXPECT_NE(paths.root.parent_path().parent_path(), folder / "prefix");
    // An unknown executable never makes the current folder the root.
    EXPECT_EQ(SystemPaths::Locate(Sources("", {})).root, paths.root);

    // An installed tree: <prefix>/bin beside <prefix>/share/vorlith.
    fs::create_directories(folder / "prefix" / "share" / "vorlith");
    paths = SystemPaths::Locate(Sources(bin / "vorlith", {}));
    // Locate goes from bin to its parent and into share/vorlith once that folder exists.
    EXPECT_EQ(paths.root, folder / "prefix" / "share" / "vorlith");

    // A build tree or portable copy wins.
    fs::create_directories(bin / "Bundles");
    paths = SystemPaths::Locate(Sources(bin / "vorlith", {}));
    // A Bundles folder beside the executable takes precedence over the share tree, and bundles,
    // support and themes all hang off that root.
    EXPECT_EQ(paths.root, bin);
    EXPECT_EQ(paths.bundles, bin / "Bundles");
    EXPECT_EQ(paths.support, bin / "Support");
    EXPECT_EQ(paths.themes, bin / "Themes");
}

TEST(SystemPaths, TemporaryFolderIsPrivateAndRemovedWithItsContents) {
    TempFolder folder;
    SystemPaths paths = PathsIn(folder.Path());
    // PathsIn set TMPDIR to folder/tmp, so the new folder is made there.
    ASSERT_TRUE(paths.CreateTemporaryFolder());
    const fs::path made = paths.temporaryFolder;
    EXPECT_EQ(made.parent_path(), folder / "tmp");
    // rfind with position 0 returning 0 means the name starts with "vorlith-".
    EXPECT_EQ(made.filename().string().rfind("vorlith-", 0), 0u);
    // Only the owner may read, write or enter the folder, i.e. mode 0700.
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);

    // Scripts leave files, folders without write permission and links behind.
    fs::create_directories(made / "a" / "b");
    WriteAll(made / "a" / "b" / "script.sh", "echo");
    WriteAll(folder / "outside.txt", "kept");
    // The link points outside the temporary folder; removal must delete the link itself, not its
    // target.
    fs::create_symlink(folder.Path(), made / "link");
    ::chmod((made / "a").c_str(), 0500);
    paths.RemoveTemporaryFolder();
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(paths.temporaryFolder.empty());
    // The file the link leads to survives, so the link was not followed.
    EXPECT_EQ(ReadAll(folder / "outside.txt"), "kept");

    // An unusable parent leaves the entry empty.
    paths.temporaryParent = folder / "missing";
    // Creation fails when the parent does not exist, and temporaryFolder is left empty rather than
    // holding a path that was never made.
    EXPECT_FALSE(paths.CreateTemporaryFolder());
    EXPECT_TRUE(paths.temporaryFolder.empty());
}

TEST(SystemPaths, DataFilesAreLookedForInTheUserFolderFirst) {
    TempFolder folder;
    SystemPaths paths = PathsIn(folder.Path());
    // With neither copy present, FindDataFile returns an empty path.
    EXPECT_EQ(paths.FindDataFile("Vorlith.keymap.xml"), fs::path());
    WriteAll(paths.root / "Vorlith.keymap.xml", "root");
    EXPECT_EQ(paths.FindDataFile("Vorlith.keymap.xml"), paths.root / "Vorlith.keymap.xml");
    fs::create_directories(paths.userFolder);
    WriteAll(paths.userFolder / "Vorlith.keymap.xml", "user");
    // Once both copies exist, the user folder's copy wins over the root's.
    EXPECT_EQ(paths.FindDataFile("Vorlith.keymap.xml"), paths.userFolder / "Vorlith.keymap.xml");
}
