/*
 * Implements the scope-at subcommand. It colours a UTF-8 file with the chosen grammar and reads
 * the scope record stored on one line. It prints, as JSON, the scope path at a column and the
 * segment found there. With a theme, it also prints the theme entry and resolved style for that
 * path. The theme is loaded before the file, so a bad theme fails early. segment, themeItem and
 * style are null when there is nothing to show, and scope is an empty string when the line has no
 * record.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "src/bundle/scope/ScopeLineData.h"
#include "src/bundle/scope/ScopeManager.h"
#include "src/cli/CliOutput.h"
#include "src/cli/HighlightDocument.h"
#include "src/cli/Subcommands.h"
#include "src/tool/Theme.h"
#include "src/tool/ThemeStyleResolver.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

struct ScopeAtOptions {
    GrammarOptions grammar;
    std::string theme;
    std::string file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// An unset colour becomes null, so the output tells "not given by the theme" apart from any colour
// string.
nlohmann::json Colour(const Tool::ThemeColour& colour) {
    if (!colour.set) return nullptr;
    return veraz::Utf16ToUtf8(Tool::ColourToString(colour));
}

// A null item means no theme entry applied and becomes JSON null.
nlohmann::json Item(const Tool::ThemeItem* item) {
    if (!item) return nullptr;
    return {{"name", veraz::Utf16ToUtf8(item->name)},
            {"scope", veraz::Utf16ToUtf8(item->scopeText)},
            {"foreground", Colour(item->foreground)},
            {"background", Colour(item->background)},
            {"bold", item->bold},
            {"italic", item->italic},
            {"underline", item->underline}};
}

void RunScopeAt(const ScopeAtOptions& options) {
    std::shared_ptr<Tool::Theme> theme;
    // An empty --theme means no theme; a theme that fails to load is an error rather than being
    // left out.
    if (!options.theme.empty()) {
        theme = Tool::LoadTheme(options.theme);
        if (!theme) throw Failure("not a theme: " + options.theme);
    }
    const auto document = LoadColouredDocument(options.grammar, options.file);
    const Model::Line* line = document->buffer->GetLine(options.line);
    if (!line) {
        throw Failure("line " + std::to_string(options.line) + " is past the end; the file has " +
                      std::to_string(document->buffer->GetLineCount()) + " lines");
    }
    // The record may be absent; then path stays empty and segment stays null.
    const Model::ScopeLineData* record = Model::ScopeLineData::Get(*line);

    nlohmann::json result = {{"line", options.line}, {"column", options.column}};
    std::u16string path;
    std::shared_ptr<Model::Scope> segment;
    if (record) {
        // The same column drives both lookups: the path is the full scope name there, and the
        // segment is the Scope node whose bounds and text are printed.
        path = Tool::ScopeManager::GetScopeName(*record->root, options.column);
        segment = Tool::ScopeManager::GetScope(*record->root, options.column, 0);
    }
    result["scope"] = veraz::Utf16ToUtf8(path);
    result["segment"] = nullptr;
    if (segment) {
        // The text is cut from the line by the segment's column and length, in the same UTF-16
        // units as the COLUMN argument.
        result["segment"] = {
            {"start", segment->column},
            {"end", segment->End()},
            {"kind", segment->kind},
            {"text", veraz::Utf16ToUtf8(line->GetText().substr(segment->column, segment->length))}};
    }
    result["themeItem"] = nullptr;
    result["style"] = nullptr;
    if (theme) {
        // The path is resolved against the theme; style.item is the entry that applied, and the
        // style's colours are printed as RGB strings.
        Tool::ThemeStyleResolver styles(theme);
        const Tool::ThemeStyle& style = styles.Resolve(path);
        result["themeItem"] = Item(style.item);
        result["style"] = {{"foreground", Tool::RgbToString(style.foreground)},
                           {"background", Tool::RgbToString(style.background)},
                           {"bold", style.bold},
                           {"italic", style.italic},
                           {"underline", style.underline}};
    }
    PrintJson(result);
}

}  // namespace

void AddScopeAtCommand(CLI::App& app) {
    auto options = std::make_shared<ScopeAtOptions>();
    CLI::App* command = app.add_subcommand(
        "scope-at",
        "Colour a UTF-8 file with a grammar and show, as JSON, the scope path at a position, the "
        "segment there and, with --theme, the theme entry that styles it and the colours drawn");
    AddGrammarOptions(*command, options->grammar);
    command->add_option("--theme", options->theme, "Theme property list (.tmTheme)");
    command->add_option("FILE", options->file, "Text file (UTF-8)")->required();
    command->add_option("LINE", options->line, "Line, counted from 0")->required();
    command->add_option("COLUMN", options->column, "Column in UTF-16 units, counted from 0")
        ->required();
    command->callback([options] { RunScopeAt(*options); });
}

}  // namespace Vorlith::Cli
