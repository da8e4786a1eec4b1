/*
 * Adds the highlight subcommand. It loads a theme, colours a UTF-8 file with the grammar chosen by
 * GrammarOptions, and writes the result as an HTML page or as ANSI-escaped text. The theme is
 * loaded before the document, so a bad theme fails before any grammar or file is read. The writer
 * is driven through Begin, every line and then Finish, and the finished string is written out in
 * one call.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

#include "src/cli/CliOutput.h"
#include "src/cli/HighlightDocument.h"
#include "src/cli/Subcommands.h"
#include "src/tool/HighlightWriter.h"
#include "src/tool/Theme.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

struct HighlightOptions {
    GrammarOptions grammar;
    std::string theme;
    // Any value other than ansi selects HTML. The option check admits only html and ansi.
    std::string format = "html";
    std::string file;
};

void RunHighlight(const HighlightOptions& options) {
    const std::shared_ptr<Tool::Theme> theme = Tool::LoadTheme(options.theme);
    if (!theme) throw Failure("not a theme: " + options.theme);
    const auto document = LoadColouredDocument(options.grammar, options.file);

    Tool::ThemeStyleResolver styles(theme);
    Tool::HighlightWriter writer(styles, options.format == "ansi" ? Tool::HighlightFormat::kAnsi
                                                                  : Tool::HighlightFormat::kHtml);
    // Only the final component of the path is passed to Begin, not its folders.
    writer.Begin(veraz::Utf8ToUtf16(std::filesystem::path(options.file).filename().string()));
    WriteHighlightedLines(*document->buffer, writer);
    const std::string output = writer.Finish();
    // Writing with an explicit size sends the whole string, even if it holds null characters.
    std::cout.write(output.data(), static_cast<std::streamsize>(output.size()));
    std::cout.flush();
    if (!std::cout) throw Failure("cannot write the output");
}

}  // namespace

void AddHighlightCommand(CLI::App& app) {
    auto options = std::make_shared<HighlightOptions>();
    CLI::App* command = app.add_subcommand(
        "highlight",
        "Colour a UTF-8 file with a grammar and a theme: a self-contained HTML page, or text with "
        "24-bit colour escapes for terminals");
    AddGrammarOptions(*command, options->grammar);
    command->add_option("--theme", options->theme, "Theme property list (.tmTheme)")->required();
    command->add_option("--format", options->format, "html (default) or ansi")
        ->check(CLI::IsMember({"html", "ansi"}));
    command->add_option("FILE", options->file, "Text file (UTF-8)")->required();
    command->callback([options] { RunHighlight(*options); });
}

}  // namespace Vorlith::Cli
