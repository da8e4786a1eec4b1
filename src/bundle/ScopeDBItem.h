#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/bundle/ScopeDBEntries.h"
#include "src/bundle/ScopeDBPreference.h"

namespace Vorlith::Bundle {

class Language;

// One node of the scope database: what bundle items file under one key, the
// first dotted component of a scope name ("source" for "source.c"). The global
// node has an empty key and holds the items whose selector is empty.
class ScopeDBItem {
public:
    explicit ScopeDBItem(std::u16string key) : m_key(std::move(key)) {}

    const std::u16string& Key() const { return m_key; }

    // The grammar filed last under this key.
    const std::shared_ptr<Language>& Grammar() const { return m_grammar; }
    void SetGrammar(std::shared_ptr<Language> grammar) { m_grammar = std::move(grammar); }

    // Null until the first preference setting is filed here.
    const std::shared_ptr<ScopeDBPreference>& Preference() const { return m_preference; }
    ScopeDBPreference& MergedPreference();

    // In load order.
    const std::vector<std::shared_ptr<const IScopeDBSnippet>>& Snippets() const {
        return m_snippets;
    }
    void AddSnippet(std::shared_ptr<const IScopeDBSnippet> snippet);

private:
    std::u16string m_key;
    std::shared_ptr<Language> m_grammar;
    std::shared_ptr<ScopeDBPreference> m_preference;
    std::vector<std::shared_ptr<const IScopeDBSnippet>> m_snippets;
};

}  // namespace Vorlith::Bundle
