/*
 * Builds a coloured document for the highlight subcommand. Grammars come from bundle folders first
 * and then from grammar files. They are linked together, one is picked by scope name or by file
 * extension, and the file is decoded into a buffer that the scope processor colours.
 * WriteHighlightedLines then reads the scope record left on each line and passes its top-level
 * segments to a HighlightWriter.
 */
#include "src/cli/HighlightDocument.h"

#include <CLI/CLI.hpp>

#include "src/bundle/Bundle.h"
#include "src/bundle/grammar/GrammarLoader.h"
#include "src/bundle/scope/BufferText.h"
#include "src/bundle/scope/ScopeLineData.h"
#include "src/bundle/scope/ScopeProcessor.h"
#include "src/cli/CliOutput.h"
#include "src/tool/HighlightWriter.h"
#include "veraz/Utf.h"
#include "veraz/ozMappedFile.h"

namespace Vorlith::Cli {

void AddGrammarOptions(CLI::App& command, GrammarOptions& options) {
    command.add_option("--bundles", options.bundleFolders,
                       "A bundle, or a folder of bundles, whose grammars to load (repeatable; "
                       "in name order, before any --grammar-file)");
    command.add_option("--grammar-file", options.grammarFiles,
                       "Grammar property list to load (repeat; later ones may be included by "
                       "scope name)");
    command.add_option("--scope", options.scope,
                       "Scope name of the grammar to use (default: by the file's extension)");
}

std::unique_ptr<ColouredDocument> LoadColouredDocument(const GrammarOptions& options,
                                                       const std::string& file) {
    auto document = std::make_unique<ColouredDocument>();
    std::vector<std::filesystem::path> folders;
    for (const std::string& folder : options.bundleFolders) {
        std::error_code ec;
        // Every folder is checked before any bundle is loaded. The error_code overload keeps
        // is_directory from throwing.
        if (!std::filesystem::is_directory(folder, ec)) throw Failure("not a folder: " + folder);
        folders.emplace_back(folder);
    }
    for (const auto& folder : Bundle::ListBundleFolders(folders)) {
        // A bundle that fails to load is skipped without error, whereas a bad --grammar-file fails
        // below.
        if (const auto bundle = Bundle::LoadBundle(folder))
            for (const auto& language : bundle->languages) document->grammars.Add(language);
    }
    for (const std::string& grammarFile : options.grammarFiles) {
        auto language = Bundle::LoadLanguageFile(grammarFile);
        if (!language) throw Failure("not a grammar: " + grammarFile);
        document->grammars.Add(std::move(language));
    }
    // Linking runs only after every grammar is added, so an include can name a grammar that was
    // added later.
    document->grammars.LinkAllGrammars();

    if (!options.scope.empty()) {
        const std::u16string scope = veraz::Utf8ToUtf16(options.scope);
        for (const auto& candidate : document->grammars.Languages()) {
            // The first grammar in list order with a matching scope name is used.
            if (candidate->scopeName == scope) {
                document->language = candidate;
                break;
            }
        }
        if (!document->language) throw Failure("no grammar with scope " + options.scope);
    } else {
        document->language = document->grammars.FindLanguageForFile(veraz::Utf8ToUtf16(file));
        if (!document->language) throw Failure("no grammar for the extension of " + file);
    }

    veraz::ozMappedFile mapped;
    if (!mapped.Open(file)) throw Failure("cannot read " + file);
    std::string_view bytes = mapped.View();
    // A UTF-8 byte order mark is dropped so it does not become a character at the start of the
    // first line.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    document->buffer = Tool::MakeBufferFromText(veraz::Utf8ToUtf16(bytes));

    Tool::ScopeProcessor processor(*document->buffer);
    processor.Process(0, document->language.get());
    return document;
}

void WriteHighlightedLines(const Model::Buffer& buffer, Tool::HighlightWriter& writer) {
    std::vector<Tool::HighlightSegment> segments;
    const std::uint32_t count = buffer.GetLineCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Model::Line& line = *buffer.GetLine(i);
        // For example, the text "a\nb\n" gives three lines, the last one empty, and only two are
        // written. An empty file gives one empty line, which i > 0 keeps.
        if (i + 1 == count && i > 0 && line.GetContent().empty()) break;
        // The vector is reused across lines so its storage is kept.
        segments.clear();
        if (const Model::ScopeLineData* record = Model::ScopeLineData::Get(line)) {
            // Only the root's direct children are written, so nested scopes show only through
            // their outermost segment. Zero-length segments are dropped.
            for (const auto& segment : record->root->children) {
                if (segment->length > 0)
                    segments.push_back({segment->column, segment->length, segment->GetName()});
            }
        }
        writer.AddLine(line.GetContent(), segments);
    }
}

}  // namespace Vorlith::Cli
