#pragma once

namespace CLI {
class App;
}

namespace Vorlith::Cli {

// Each adds one subcommand (options, help and the code that runs it) to the program.
void AddInfoCommand(CLI::App& app);
void AddPlistCommand(CLI::App& app);
void AddRegexCommand(CLI::App& app);
void AddSelectorCommand(CLI::App& app);
void AddPathsCommand(CLI::App& app);
void AddSettingsCommand(CLI::App& app);
void AddBundlesCommand(CLI::App& app);
void AddLintCommand(CLI::App& app);
void AddCatCommand(CLI::App& app);
void AddConvertCommand(CLI::App& app);
void AddScopesCommand(CLI::App& app);
void AddHighlightCommand(CLI::App& app);
void AddScopeAtCommand(CLI::App& app);
void AddPrefCommand(CLI::App& app);

}  // namespace Vorlith::Cli
