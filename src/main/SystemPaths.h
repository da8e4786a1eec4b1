#pragma once

#include <filesystem>
#include <functional>

namespace Vorlith::App {

// What the program's folders are found from: its executable and its environment.
struct PathSources {
    std::filesystem::path executable;
    // Looks up an environment variable; null when it is unset.
    std::function<const char*(const char*)> getenv;

    // /proc/self/exe and the process environment.
    static PathSources ThisProcess();
};

// The program's data folders and files. The program folder holds the shipped
// Support, Bundles and Themes; the user folder holds the user's own copies of
// the three and the files the program writes back. Located without touching the
// disk beyond a few existence checks; only the per-run temporary folder is created.
//
//   SystemPaths paths = SystemPaths::Locate(PathSources::ThisProcess());
//   paths.CreateTemporaryFolder();
//   ... paths.userBundles ...
//   paths.RemoveTemporaryFolder();
struct SystemPaths {
    std::filesystem::path programFolder;  // the executable's folder
    // Where the shipped data lives: the program folder when it holds "Bundles"
    // (a build tree or a portable copy), else <prefix>/share/vorlith.
    std::filesystem::path root;
    std::filesystem::path support;
    std::filesystem::path bundles;
    std::filesystem::path themes;
    std::filesystem::path temporaryFolder;  // empty until created, or when creating failed
    // $VORLITH_HOME, else $XDG_DATA_HOME/vorlith (~/.local/share/vorlith).
    std::filesystem::path userFolder;
    std::filesystem::path userSupport;
    std::filesystem::path userBundles;
    std::filesystem::path userThemes;
    // $VORLITH_CONFIG, else $XDG_CONFIG_HOME/vorlith/settings.ini (~/.config/vorlith/...).
    std::filesystem::path settingsFile;
    // $XDG_STATE_HOME/vorlith/Vorlith.log (~/.local/state/vorlith/...).
    std::filesystem::path logFile;
    std::filesystem::path temporaryParent;  // $TMPDIR, else /tmp

    static SystemPaths Locate(const PathSources& sources);

    // Creates a fresh private folder "vorlith-XXXXXX" below temporaryParent;
    // on failure temporaryFolder stays empty and false is returned.
    bool CreateTemporaryFolder();
    // Deletes the temporary folder with everything in it and forgets it.
    void RemoveTemporaryFolder();

    // The first of user folder and root that holds `name`; empty when neither does.
    std::filesystem::path FindDataFile(const std::filesystem::path& name) const;
};

}  // namespace Vorlith::App
