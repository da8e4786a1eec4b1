#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "src/bundle/grammar/Language.h"

namespace Vorlith::Bundle {

// The loaded grammars in bundle order, then grammar order: the order that
// decides which grammar a scope name or a file extension finds.
//
//   GrammarList grammars;
//   grammars.Add(LoadLanguageFile(c));
//   grammars.Add(LoadLanguageFile(cpp));
//   grammars.LinkAllGrammars();
//   auto language = grammars.FindLanguageForFile("main.cpp");
class GrammarList {
public:
    // Null grammars are ignored.
    void Add(std::shared_ptr<Language> language);
    const std::vector<std::shared_ptr<Language>>& Languages() const { return m_languages; }

    // Resolves every include: first the cross-grammar pass (other grammars by
    // scope name), then the local pass ("#key", "$self", "$base"). Run once,
    // after every grammar has been added.
    void LinkAllGrammars();

    // The repository rule with `key` in `language`, else in the grammars it
    // includes by scope name (in order, recursively); null when none has it or
    // the search comes back to a grammar it is already searching.
    Rule* FindRepositoryRule(Language& language, std::u16string_view key) const;

    // The first grammar whose scope name is `scopeName`.
    Language* FindLanguageByScope(std::u16string_view scopeName) const;

    // The first grammar with a file type equal to the text after the last dot
    // of the file name (case-sensitive); null without a dot or a match.
    std::shared_ptr<Language> FindLanguageForFile(std::u16string_view path) const;

private:
    enum class Pass { Cross, Local };

    void LinkLanguage(Language& language, Pass pass);
    void VisitList(std::vector<RuleReference>& list, Language& current, Pass pass);
    void VisitCaptures(std::vector<CaptureEntry>& list, Language& current, Pass pass);
    template <class Entry>
    void VisitEntries(std::vector<Entry>& list, Language& current, Pass pass);
    // Resolves or descends into one entry's rule; true when the entry must now
    // point at `rule` (a repository rule).
    bool VisitEntry(Rule*& rule, Language& current, Pass pass);
    void Descend(Rule& rule, Language& current, Pass pass);

    std::vector<std::shared_ptr<Language>> m_languages;
};

}  // namespace Vorlith::Bundle
