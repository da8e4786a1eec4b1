#include "src/main/SystemPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#ifndef VORLITH_INSTALL_PREFIX
#define VORLITH_INSTALL_PREFIX "/usr/local"
#endif

namespace Vorlith::App {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// An absolute path from the variable, or empty: relative values are ignored,
// as the base-directory convention asks.
fs::path AbsoluteVariable(const PathSources& sources, const char* name) {
    const char* value = sources.getenv ? sources.getenv(name) : nullptr;
    if (!value || *value != '/') return {};
    return value;
}

fs::path HomeFolder(const PathSources& sources) {
    if (auto home = AbsoluteVariable(sources, "HOME"); !home.empty()) return home;
    // Without HOME (a service, a stripped environment) the password database knows.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir == '/') {
        return result->pw_dir;
    }
    return fs::temp_directory_path();
}

fs::path BaseFolder(const PathSources& sources, const char* variable, const char* underHome) {
    if (auto base = AbsoluteVariable(sources, variable); !base.empty()) return base;
    return HomeFolder(sources) / underHome;
}

fs::path ProgramRoot(const fs::path& programFolder) {
    const fs::path installed = fs::path(VORLITH_INSTALL_PREFIX) / "share" / "vorlith";
    // An unknown executable (no /proc) must not make the current folder the root.
    if (programFolder.empty() || programFolder.is_relative()) return installed;
    if (IsFolder(programFolder / "Bundles")) return programFolder;
    // An installed program in <prefix>/bin finds its data in <prefix>/share, wherever it went.
    if (auto beside = programFolder.parent_path() / "share" / "vorlith"; IsFolder(beside)) {
        return beside;
    }
    return installed;
}

}  // namespace

PathSources PathSources::ThisProcess() {
    PathSources sources;
    std::error_code ec;
    sources.executable = fs::read_symlink("/proc/self/exe", ec);
    sources.getenv = [](const char* name) -> const char* { return std::getenv(name); };
    return sources;
}

SystemPaths SystemPaths::Locate(const PathSources& sources) {
    SystemPaths paths;
    paths.programFolder = sources.executable.parent_path();
    paths.root = ProgramRoot(paths.programFolder);
    paths.support = paths.root / "Support";
    paths.bundles = paths.root / "Bundles";
    paths.themes = paths.root / "Themes";

    paths.userFolder = AbsoluteVariable(sources, "VORLITH_HOME");
    if (paths.userFolder.empty()) {
        paths.userFolder = BaseFolder(sources, "XDG_DATA_HOME", ".local/share") / "vorlith";
    }
    paths.userSupport = paths.userFolder / "Support";
    paths.userBundles = paths.userFolder / "Bundles";
    paths.userThemes = paths.userFolder / "Themes";

    paths.settingsFile = AbsoluteVariable(sources, "VORLITH_CONFIG");
    if (paths.settingsFile.empty()) {
        paths.settingsFile =
            BaseFolder(sources, "XDG_CONFIG_HOME", ".config") / "vorlith" / "settings.ini";
    }
    paths.logFile =
        BaseFolder(sources, "XDG_STATE_HOME", ".local/state") / "vorlith" / "Vorlith.log";

    paths.temporaryParent = AbsoluteVariable(sources, "TMPDIR");
    if (paths.temporaryParent.empty()) paths.temporaryParent = "/tmp";
    return paths;
}

bool SystemPaths::CreateTemporaryFolder() {
    temporaryFolder.clear();
    std::string pattern = (temporaryParent / "vorlith-XXXXXX").string();
    // mkdtemp makes the folder 0700, so other users cannot read the scripts put there.
    if (!::mkdtemp(pattern.data())) return false;
    temporaryFolder = pattern;
    return true;
}

void SystemPaths::RemoveTemporaryFolder() {
    if (temporaryFolder.empty()) return;
    std::error_code ec;
    fs::remove_all(temporaryFolder, ec);  // links inside are removed, never followed
    if (ec) {
        // A script may have left a folder without write permission: give it back and retry.
        ec.clear();
        fs::permissions(temporaryFolder, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(temporaryFolder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            }
        }
        ec.clear();
        fs::remove_all(temporaryFolder, ec);
    }
    temporaryFolder.clear();
}

fs::path SystemPaths::FindDataFile(const fs::path& name) const {
    for (const fs::path* folder : {&userFolder, &root}) {
        std::error_code ec;
        auto candidate = *folder / name;
        if (!folder->empty() && fs::exists(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace Vorlith::App
