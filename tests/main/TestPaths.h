/*
 * Shared helpers for the app tests. PathsIn lays out a self-contained set of folders and locates
 * SystemPaths in them through a mapped environment. FakeShellVariablesFile serves shell-variable
 * lists from memory and records each write.
 */
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/main/ShellVariables.h"
#include "src/main/SystemPaths.h"

// Data folders inside one test folder: root/, user/, config/settings.ini and tmp/.
inline Vorlith::App::SystemPaths PathsIn(const std::filesystem::path& folder) {
    // HOME, the user folder, the settings file, the state folder and the temporary parent all
    // point into folder, so tests leave the real profile alone.
    std::map<std::string, std::string> env{
        {"HOME", (folder / "home").string()},
        {"VORLITH_HOME", (folder / "user").string()},
        {"VORLITH_CONFIG", (folder / "config" / "settings.ini").string()},
        {"XDG_STATE_HOME", (folder / "state").string()},
        {"TMPDIR", (folder / "tmp").string()},
    };
    // A Bundles folder beside the executable makes folder/root the located root.
    std::filesystem::create_directories(folder / "root" / "Bundles");
    std::filesystem::create_directories(folder / "tmp");
    Vorlith::App::PathSources sources;
    sources.executable = folder / "root" / "vorlith";
    // The map is captured by copy, so the lambda owns the strings whose c_str() it hands out.
    sources.getenv = [env](const char* name) -> const char* {
        auto found = env.find(name);
        return found == env.end() ? nullptr : found->second.c_str();
    };
    return Vorlith::App::SystemPaths::Locate(sources);
}

// A shell-variables file kept in memory, keyed by path; records every write.
class FakeShellVariablesFile : public Vorlith::App::ShellVariablesFile {
public:
    std::map<std::filesystem::path, std::vector<Vorlith::App::ShellVariable>> files;
    std::vector<std::filesystem::path> writes;

    std::optional<std::vector<Vorlith::App::ShellVariable>> Read(
        const std::filesystem::path& file) override {
        auto found = files.find(file);
        // An unknown path reads as nullopt, the same result as a file that cannot be read.
        if (found == files.end()) return std::nullopt;
        return found->second;
    }
    bool Write(const std::filesystem::path& file,
               const std::vector<Vorlith::App::ShellVariable>& variables) override {
        // Writes always succeed; each call is logged in writes so tests can count and check them.
        writes.push_back(file);
        files[file] = variables;
        return true;
    }
};
