#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/bundle/grammar/GrammarList.h"
#include "src/model/Buffer.h"

namespace CLI {
class App;
}

namespace Vorlith::Tool {
class HighlightWriter;
}

namespace Vorlith::Cli {

// Which grammar colours a file: the bundles and grammar files to load and,
// optionally, the scope name of the one to use (else the file's extension
// chooses, as the bundle catalogue does).
struct GrammarOptions {
    std::vector<std::string> bundleFolders;
    std::vector<std::string> grammarFiles;
    std::string scope;
};

// Adds --bundles, --grammar-file and --scope to a subcommand.
void AddGrammarOptions(CLI::App& command, GrammarOptions& options);

// A UTF-8 file in a buffer, coloured by its grammar.
struct ColouredDocument {
    Bundle::GrammarList grammars;  // keeps the linked grammars alive: the bundles' first
    std::shared_ptr<Bundle::Language> language;
    std::shared_ptr<Model::Buffer> buffer;
};

// Throws Failure for a bundle folder that cannot be read, a grammar file that
// is no grammar, a missing grammar or an unreadable file.
std::unique_ptr<ColouredDocument> LoadColouredDocument(const GrammarOptions& options,
                                                       const std::string& file);

// Feeds every line of a coloured buffer to `writer`. The empty last line that a
// file ending in a line end leaves is not a line of the file and is skipped.
void WriteHighlightedLines(const Model::Buffer& buffer, Tool::HighlightWriter& writer);

}  // namespace Vorlith::Cli
