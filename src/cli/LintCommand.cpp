/*
 * Adds the lint subcommand, which checks bundle folders with LintBundles and prints each reported
 * problem as JSON. Without --bundles, the located shipped bundle folder is checked. The list is
 * printed before the Failure is thrown, so problems reach standard output and the run still ends
 * with a failure.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "src/bundle/BundleLint.h"
#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "src/main/SystemPaths.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

using Vorlith::Bundle::LintProblem;

struct LintOptions {
    std::vector<std::string> bundles;
};

void RunLint(const LintOptions& options) {
    std::vector<std::filesystem::path> folders(options.bundles.begin(), options.bundles.end());
    if (folders.empty())
        folders.push_back(App::SystemPaths::Locate(App::PathSources::ThisProcess()).bundles);
    for (const auto& folder : folders) {
        std::error_code ec;
        // Every folder is checked before linting starts, so one bad path fails the run with no
        // JSON printed.
        if (!std::filesystem::is_directory(folder, ec))
            throw Failure("not a folder: " + folder.string());
    }
    const std::vector<LintProblem> problems = Vorlith::Bundle::LintBundles(folders);
    nlohmann::json list = nlohmann::json::array();
    for (const LintProblem& problem : problems) {
        nlohmann::json entry = {{"problem", Vorlith::Bundle::LintProblemName(problem.kind)},
                                {"file", problem.file.string()}};
        // Optional fields are added only when they hold something.
        if (!problem.key.empty()) entry["key"] = veraz::Utf16ToUtf8(problem.key);
        // A file that is not a property list gets no text field.
        if (problem.kind != LintProblem::Kind::kNotPropertyList)
            entry["text"] = veraz::Utf16ToUtf8(problem.text);
        if (!problem.otherFile.empty()) entry["otherFile"] = problem.otherFile.string();
        list.push_back(std::move(entry));
    }
    PrintJson({{"problems", std::move(list)}});
    // Throwing after PrintJson keeps the output and still makes the exit status 1 when any problem
    // was found.
    if (!problems.empty()) throw Failure(std::to_string(problems.size()) + " problem(s) found");
}

}  // namespace

void AddLintCommand(CLI::App& app) {
    auto options = std::make_shared<LintOptions>();
    CLI::App* command = app.add_subcommand(
        "lint",
        "Check bundles for files that are not property lists, patterns that do not "
        "compile, grammar ends that name groups their begin lacks, includes that resolve "
        "nowhere, invalid key equivalents and duplicate UUIDs (JSON; exit 1 on a problem)");
    command->add_option("--bundles", options->bundles,
                        "A bundle, or a folder of bundles (repeatable; default: the editor's own)");
    command->callback([options] { RunLint(*options); });
}

}  // namespace Vorlith::Cli
