#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libkel_onig/Pattern.h"
#include "src/bundle/BundleTraits.h"
#include "src/bundle/grammar/Rule.h"

namespace Vorlith::Bundle {

// Search-mark bit that guards a repository search against include cycles.
inline constexpr std::uint32_t kLanguageSearching = 1;

// A language grammar: the graph of rules loaded from one grammar property list.
//
//   auto language = LoadLanguage(*dictionary);     // GrammarLoader.h
//   grammars.Add(language);                        // GrammarList.h
//   grammars.LinkAllGrammars();
//
// The grammar owns every rule it created (ownedRules); the root and
// repository rules are two of them. Linking adds references between rules,
// also across grammars, so a grammar must outlive the grammars that include it
// while they are in use (the list that links them keeps them all).
//
// As a bundle item it has its name, uuid, file path and bundle from BundleItem.
class Language : public BundleItem {
public:
    BundleItemKind Kind() const override { return BundleItemKind::kLanguage; }

    // Leads every scope path of a document in this grammar. Its parsed selector
    // form is built by the code that files grammars by scope, which sits above
    // the selector library; this folder stays below it.
    std::u16string scopeName;
    std::u16string keyEquivalent;
    std::vector<std::u16string> fileTypes;
    std::u16string foldingStartMarker;
    std::u16string foldingStopMarker;
    std::shared_ptr<libkel_onig::Pattern> foldingStartPattern;
    std::shared_ptr<libkel_onig::Pattern> foldingStopPattern;
    std::u16string firstLineMatch;
    std::shared_ptr<libkel_onig::Pattern> firstLinePattern;
    std::u16string comment;
    std::shared_ptr<Rule> rootRule;        // null when the grammar has no "patterns"
    std::shared_ptr<Rule> repositoryRule;  // null when it has no "repository"
    std::vector<std::u16string> includedScopes;
    std::vector<std::shared_ptr<Rule>> ownedRules;
    std::uint32_t searchMark = 0;
};

}  // namespace Vorlith::Bundle
