#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Checks of bundle folders for their authors: what loading would skip or
// never use without saying so.
//
//   for (const LintProblem& problem : LintBundles({"/data/Bundles"})) Report(problem);
namespace Vorlith::Bundle {

struct LintProblem {
    enum class Kind {
        kNotPropertyList,         // an item file or info.plist without a root dictionary
        kExpressionNotCompiling,  // a preference pattern or a grammar's match, begin or
                                  // folding marker that does not compile (key, text)
        kInvalidKeyEquivalent,    // a "keyEquivalent" that names no key (text)
        kDuplicateUUID,           // a UUID already used by an earlier file (text, otherFile)
        kIncludeUnresolved,       // a grammar include that finds no grammar or repository
                                  // entry among the linted bundles (key "include", text)
        kEndGroupMissing,         // an "end" back-reference to a group its "begin" lacks
                                  // (key "end", text)
    };

    Kind kind;
    std::filesystem::path file;
    std::u16string key;
    std::u16string text;
    std::filesystem::path otherFile;
};

// The words by which reports name each kind.
const char* LintProblemName(LintProblem::Kind kind);

// Each folder is a bundle when its path holds ".tmbundle", else a folder of
// bundles. Files are read in name order, so reports are stable. Includes are
// resolved across all the linted bundles' grammars, linked as the catalogue
// links them, and reported last, once per grammar and include text.
std::vector<LintProblem> LintBundles(const std::vector<std::filesystem::path>& folders);

}  // namespace Vorlith::Bundle
