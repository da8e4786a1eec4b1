/*
 * Implements the scopes subcommand. It colours a UTF-8 file with a grammar and prints one JSON
 * array per line of the file. Each entry is a segment [start,end,path] taken from the children of
 * the line's scope record. With --markers, zero-length nodes and the line-start and line-end
 * states also appear, as four-element arrays that carry the node kind.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "src/bundle/scope/ScopeLineData.h"
#include "src/cli/CliOutput.h"
#include "src/cli/HighlightDocument.h"
#include "src/cli/Subcommands.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

struct ScopesOptions {
    GrammarOptions grammar;
    bool markers = false;
    std::string file;
};

// A marker has no extent, so its column is both start and end; the extra kind element sets it
// apart from three-element segments.
nlohmann::json Marker(const Model::Scope& marker) {
    const std::string path = veraz::Utf16ToUtf8(marker.GetName());
    return nlohmann::json::array({marker.column, marker.column, path, marker.kind});
}

// One array per line: the segments with text, and with `markers` the zero-length
// ones too (the line-start state first, the line-end state last).
nlohmann::json LineScopes(const Model::Line& line, bool markers) {
    nlohmann::json result = nlohmann::json::array();
    const Model::ScopeLineData* record = Model::ScopeLineData::Get(line);
    // A line without a scope record prints as an empty array, which keeps one output line per file
    // line.
    if (!record) return result;
    if (markers && record->lineStart) result.push_back(Marker(*record->lineStart));
    for (const auto& segment : record->root->children) {
        // Zero-length children are markers: they are dropped by default and printed in place among
        // the segments with --markers.
        if (segment->length == 0) {
            if (markers) result.push_back(Marker(*segment));
            continue;
        }
        result.push_back(nlohmann::json::array(
            {segment->column, segment->End(), veraz::Utf16ToUtf8(segment->GetName())}));
    }
    if (markers && record->lineEnd) result.push_back(Marker(*record->lineEnd));
    return result;
}

void RunScopes(const ScopesOptions& options) {
    const auto document = LoadColouredDocument(options.grammar, options.file);
    const Model::Buffer& buffer = *document->buffer;
    // Each line is printed as soon as it is walked, one JSON value per output line in file order.
    for (std::uint32_t i = 0; i < buffer.GetLineCount(); ++i)
        PrintJson(LineScopes(*buffer.GetLine(i), options.markers));
}

}  // namespace

void AddScopesCommand(CLI::App& app) {
    auto options = std::make_shared<ScopesOptions>();
    CLI::App* command = app.add_subcommand(
        "scopes",
        "Colour a UTF-8 file with a grammar and print, per line, its scope segments as JSON: "
        "[[start,end,\"scope path\"], ...] in UTF-16 columns, end exclusive");
    AddGrammarOptions(*command, options->grammar);
    command->add_flag("--markers", options->markers,
                      "Also print zero-length markers as [col,col,\"path\",kind]: the line-start "
                      "state first, block markers in place, the line-end state last");
    command->add_option("FILE", options->file, "Text file (UTF-8)")->required();
    command->callback([options] { RunScopes(*options); });
}

}  // namespace Vorlith::Cli
