#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "src/bundle/grammar/GrammarList.h"
#include "src/bundle/grammar/GrammarLoader.h"
#include "src/bundle/scope/BufferText.h"
#include "src/bundle/scope/ScopeLineData.h"
#include "src/bundle/scope/ScopeProcessor.h"
#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "veraz/Utf.h"
#include "veraz/ozMappedFile.h"

namespace Vorlith::Cli {

namespace {

struct ScopesOptions {
    std::vector<std::string> grammarFiles;
    std::string scope;
    bool markers = false;
    std::string file;
};

nlohmann::json Marker(const Model::Scope& marker) {
    const std::string path = veraz::Utf16ToUtf8(marker.GetName());
    return nlohmann::json::array({marker.column, marker.column, path, marker.kind});
}

// One array per line: the segments with text, and with `markers` the zero-length
// ones too (the line-start state first, the line-end state last).
nlohmann::json LineScopes(const Model::Line& line, bool markers) {
    nlohmann::json result = nlohmann::json::array();
    const Model::ScopeLineData* record = Model::ScopeLineData::Get(line);
    if (!record) return result;
    if (markers && record->lineStart) result.push_back(Marker(*record->lineStart));
    for (const auto& segment : record->root->children) {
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
    Bundle::GrammarList grammars;
    for (const std::string& file : options.grammarFiles) {
        auto language = Bundle::LoadLanguageFile(file);
        if (!language) throw Failure("not a grammar: " + file);
        grammars.Add(std::move(language));
    }
    grammars.LinkAllGrammars();

    std::shared_ptr<Bundle::Language> language;
    if (!options.scope.empty()) {
        const std::u16string scope = veraz::Utf8ToUtf16(options.scope);
        for (const auto& candidate : grammars.Languages())
            if (candidate->scopeName == scope) language = candidate;
        if (!language) throw Failure("no grammar with scope " + options.scope);
    } else {
        language = grammars.FindLanguageForFile(veraz::Utf8ToUtf16(options.file));
        if (!language) throw Failure("no grammar for the extension of " + options.file);
    }

    veraz::ozMappedFile mapped;
    if (!mapped.Open(options.file)) throw Failure("cannot read " + options.file);
    std::string_view bytes = mapped.View();
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    auto buffer = Tool::MakeBufferFromText(veraz::Utf8ToUtf16(bytes));

    Tool::ScopeProcessor processor(*buffer);
    processor.Process(0, language.get());
    for (std::uint32_t i = 0; i < buffer->GetLineCount(); ++i)
        PrintJson(LineScopes(*buffer->GetLine(i), options.markers));
}

}  // namespace

void AddScopesCommand(CLI::App& app) {
    auto options = std::make_shared<ScopesOptions>();
    CLI::App* command = app.add_subcommand(
        "scopes",
        "Colour a UTF-8 file with a grammar and print, per line, its scope segments as JSON: "
        "[[start,end,\"scope path\"], ...] in UTF-16 columns, end exclusive");
    command->add_option("--grammar-file", options->grammarFiles,
                        "Grammar property list to load (repeat; later ones may be included by "
                        "scope name)");
    command->add_option("--scope", options->scope,
                        "Scope name of the grammar to use (default: by the file's extension)");
    command->add_flag("--markers", options->markers,
                      "Also print zero-length markers as [col,col,\"path\",kind]: the line-start "
                      "state first, block markers in place, the line-end state last");
    command->add_option("FILE", options->file, "Text file (UTF-8)")->required();
    command->callback([options] { RunScopes(*options); });
}

}  // namespace Vorlith::Cli
