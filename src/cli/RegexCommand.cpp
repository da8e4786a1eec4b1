/*
 * Implements the regex subcommand. It reads a pattern and a text, taken from the argument or from
 * standard input, and converts both to UTF-16. It then either prints the replaced text or prints
 * the matches as one JSON object. AddRegexCommand binds the options into a shared RegexOptions,
 * and the callback hands that to RunRegex once parsing is done. Match and group positions come
 * straight from the Matcher in UTF-16 units.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <memory>

#include "libkel_onig/Matcher.h"
#include "libkel_onig/Pattern.h"
#include "libkel_onig/Regex.h"
#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

struct RegexOptions {
    std::string pattern;
    std::string text;
    std::string format;
    bool replace = false;
    unsigned flags = 0;
    bool all = false;
};

// Describes one capture group. A negative start marks a group that took no part in the match, and
// it becomes JSON null instead of an object.
nlohmann::json GroupJson(const libkel_onig::Matcher& matcher, int group) {
    if (matcher.GroupStart(group) < 0) return nullptr;
    return {{"start", matcher.GroupStart(group)},
            {"end", matcher.GroupEnd(group)},
            {"text", veraz::Utf16ToUtf8(matcher.GroupText(group))}};
}

void RunRegex(const RegexOptions& options) {
    // Only a text of exactly "-" means standard input, which is then read whole up to end of file.
    const bool fromStdin = options.text == "-";
    const std::string textBytes =
        fromStdin ? std::string(std::istreambuf_iterator<char>(std::cin), {}) : options.text;
    const std::u16string text = veraz::Utf8ToUtf16(textBytes);
    const std::u16string source = veraz::Utf8ToUtf16(options.pattern);
    // Built once so that the replace path and the match path report the same message.
    const std::string notCompiling = "pattern does not compile: " + options.pattern;

    if (options.replace) {
        // --all adds kReplaceEveryMatch on top of the flag word given with --flags.
        const unsigned flags = options.flags | (options.all ? libkel_onig::kReplaceEveryMatch : 0);
        std::u16string result;
        // A false return from RegexReplace is reported as a pattern that does not compile.
        if (!libkel_onig::RegexReplace(result, text, source, veraz::Utf8ToUtf16(options.format),
                                       flags)) {
            throw Failure(notCompiling);
        }
        std::cout << veraz::Utf16ToUtf8(result);
        // Text read from standard input is written back without an added newline, so piped text
        // keeps its own line ends; an argument text gets one.
        if (!fromStdin) std::cout << '\n';
        return;
    }

    auto pattern = libkel_onig::CreatePattern(source, libkel_onig::OptionsFromFlags(options.flags));
    auto matcher = libkel_onig::Matcher::Create(pattern, text);
    // A null matcher is reported as a pattern that does not compile.
    if (!matcher) throw Failure(notCompiling);
    nlohmann::json matches = nlohmann::json::array();
    // Each Find moves to the next match; without --all the loop stops after the first, so matches
    // holds at most one entry.
    while (matcher->Find()) {
        nlohmann::json groups = nlohmann::json::array();
        // Group 0 is included, so groups[0] repeats the start and end of the whole match.
        for (int group = 0; group < matcher->GroupCount(); ++group) {
            groups.push_back(GroupJson(*matcher, group));
        }
        matches.push_back({{"start", matcher->GroupStart(0)},
                           {"end", matcher->GroupEnd(0)},
                           {"groups", std::move(groups)}});
        if (!options.all) break;
    }
    PrintJson({{"pattern", options.pattern}, {"matches", std::move(matches)}});
}

}  // namespace

void AddRegexCommand(CLI::App& app) {
    auto options = std::make_shared<RegexOptions>();
    CLI::App* command = app.add_subcommand(
        "regex",
        "Run a regular expression as the editor does: the matches as JSON (positions in "
        "UTF-16 units, absent groups null), or with --replace the replaced text");
    command->add_option("PATTERN", options->pattern, "Expression (Ruby syntax)")->required();
    command->add_option("TEXT", options->text, "Text to search; - reads standard input")
        ->required();
    command->add_option("--replace", options->format, "Replacement format");
    command->add_option("--flags", options->flags,
                        "Flag word: 1 \\N references, 2 $N references, 4 conditional inserts, "
                        "16 every match, 32 ignore case, 64 no plain captures, 128 plain "
                        "captures beside named ones, 256 single line, 512 dot matches newline, "
                        "1024 extended");
    command->add_flag("--all", options->all, "Every match, not only the first");
    // Runs after parsing, so options holds the parsed values; the lambda captures the shared
    // pointer, which keeps the options alive.
    command->callback([options, command] {
        // Replacement is chosen by whether --replace appeared, not by a non-empty format, so
        // --replace "" replaces each match with nothing.
        options->replace = command->count("--replace") > 0;
        RunRegex(*options);
    });
}

}  // namespace Vorlith::Cli
