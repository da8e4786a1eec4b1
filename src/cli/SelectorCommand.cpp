/*
 * Implements the selector subcommand: it parses a scope selector, matches it against a
 * space-separated scope path, and prints whether it matched together with the rank and score of
 * the match state. The selector is echoed as ToString renders the parsed form, which shows how the
 * input was read.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "src/bundle/scope/ScopeSelector.h"
#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

struct SelectorOptions {
    std::string selector;
    std::string path;
};

void RunSelector(const SelectorOptions& options) {
    const Tool::ScopeSelector selector = Tool::ParseSelector(veraz::Utf8ToUtf16(options.selector));
    const std::u16string path = veraz::Utf8ToUtf16(options.path);
    const Tool::ScopeMatchState state = Tool::MatchSelector(selector, path);
    PrintJson({{"matched", state.matched},
               {"rank", state.rank},
               {"score", state.score},
               {"selector", veraz::Utf16ToUtf8(Tool::ToString(selector))}});
}

}  // namespace

void AddSelectorCommand(CLI::App& app) {
    auto options = std::make_shared<SelectorOptions>();
    CLI::App* command = app.add_subcommand(
        "selector", "Match a scope selector against a scope path: matched, rank and score as JSON");
    command->add_option("SELECTOR", options->selector, "Selector, as in a \"scope\" string")
        ->required();
    command->add_option("PATH", options->path, "Scope names separated by spaces, outermost first")
        ->required();
    command->callback([options] { RunSelector(*options); });
}

}  // namespace Vorlith::Cli
