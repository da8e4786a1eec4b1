/*
 * Adds the paths subcommand. It locates the editor's folders for this process and prints them as
 * one JSON object, along with where several data files would be read from.
 */
#include <CLI/CLI.hpp>

#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "src/main/ShellVariables.h"
#include "src/main/SystemPaths.h"

namespace Vorlith::Cli {

namespace {

void RunPaths() {
    using App::SystemPaths;
    const SystemPaths paths = SystemPaths::Locate(App::PathSources::ThisProcess());
    // found looks the file up through FindDataFile. The command file and spell dictionary below
    // are built directly from folders, so they are reported whether or not the files exist.
    auto found = [&](const char* name) { return paths.FindDataFile(name).string(); };
    PrintJson({
        {"programFolder", paths.programFolder.string()},
        {"root", paths.root.string()},
        {"support", paths.support.string()},
        {"bundles", paths.bundles.string()},
        {"themes", paths.themes.string()},
        {"userFolder", paths.userFolder.string()},
        {"userSupport", paths.userSupport.string()},
        {"userBundles", paths.userBundles.string()},
        {"userThemes", paths.userThemes.string()},
        {"settingsFile", paths.settingsFile.string()},
        {"logFile", paths.logFile.string()},
        {"temporaryParent", paths.temporaryParent.string()},
        // Where each data file would be read from now; empty when there is none.
        {"keymapFile", found("Vorlith.keymap.xml")},
        {"shellVariablesFile", found(App::ShellVariables::kFileName)},
        {"commandFile", (paths.root / "Vorlith.command.xml").string()},
        {"spellDictionary", (paths.support / "spell" / "en_US.dic").string()},
    });
}

}  // namespace

void AddPathsCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "paths", "Show the data folders and files as the editor would find them (JSON)");
    // The command takes no options, so RunPaths itself serves as the callback.
    command->callback(RunPaths);
}

}  // namespace Vorlith::Cli
