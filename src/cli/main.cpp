#include <CLI/CLI.hpp>
#include <iostream>

#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"

// vorlith-cli: the editor's engines for scripts and bundle authors.
// Machine output is JSON (one object, or one object per line for streams),
// human output plain text; exit code 0 on success, 1 with a one-line message on
// standard error on failure, 2 on bad usage.
int main(int argc, char** argv) {
    using namespace Vorlith::Cli;

    CLI::App app("vorlith-cli: inspect files, grammars, themes and bundles as Vorlith sees them",
                 "vorlith-cli");
    app.set_version_flag("--version", "vorlith-cli " VORLITH_VERSION);
    app.require_subcommand(1);
    AddInfoCommand(app);
    AddPlistCommand(app);
    AddRegexCommand(app);
    AddSelectorCommand(app);
    AddPathsCommand(app);
    AddSettingsCommand(app);
    AddBundlesCommand(app);
    AddLintCommand(app);
    AddCatCommand(app);
    AddConvertCommand(app);
    AddScopesCommand(app);
    AddHighlightCommand(app);
    AddScopeAtCommand(app);
    AddPrefCommand(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitUsage;
    } catch (const Failure& e) {
        std::cerr << "vorlith-cli: " << e.what() << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        std::cerr << "vorlith-cli: " << e.what() << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}
