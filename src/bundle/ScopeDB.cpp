/*
 * Keeps one node per selector key in a vector sorted by key, plus a global node for empty
 * selectors. Inserting finds or creates the nodes for an item's selector keys by binary search and
 * files the item on each of them. Look-ups split a path into names, reduce each name to its key,
 * find the matching nodes and ask them in order, ending with the global node. Clear drops the
 * nodes and starts a fresh global one, so raw pointers from Find or Candidates do not survive it.
 */
#include "src/bundle/ScopeDB.h"

#include <algorithm>

#include "src/bundle/grammar/Language.h"
#include "src/bundle/scope/IScopeSelectorItem.h"
#include "src/bundle/scope/ScopeKey.h"

namespace Vorlith::Bundle {

namespace {

// Comparator for lower_bound, valid only because m_items stays sorted by key.
bool KeyLess(const std::shared_ptr<ScopeDBItem>& item, std::u16string_view key) {
    return item->Key() < key;
}

// The names of a path, outermost first.
std::vector<std::u16string_view> SplitPath(std::u16string_view path) {
    // Each call takes the next name off `path`, and an empty name ends the walk, so an empty path
    // gives no names.
    std::vector<std::u16string_view> names;
    for (auto name = Tool::detail::NextScopeName(path); !name.empty();
         name = Tool::detail::NextScopeName(path))
        names.push_back(name);
    return names;
}

}  // namespace

ScopeDB::ScopeDB() : m_global(std::make_shared<ScopeDBItem>(std::u16string())) {}

void ScopeDB::Clear() {
    m_items.clear();
    // A new global node rather than the old one emptied, so nothing filed on it earlier remains.
    m_global = std::make_shared<ScopeDBItem>(std::u16string());
}

ScopeDBItem& ScopeDB::FindOrCreate(std::u16string_view key) {
    // Inserting at the lower bound keeps the order: with keys [meta, text], a new "source" goes in
    // at index 1.
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), key, KeyLess);
    if (at != m_items.end() && (*at)->Key() == key) return **at;
    return **m_items.insert(at, std::make_shared<ScopeDBItem>(std::u16string(key)));
}

std::vector<ScopeDBItem*> ScopeDB::NodesFor(const Tool::ScopeSelector& scope) {
    // An empty selector goes only to the global node, which the look-ups always ask last.
    if (scope.empty()) return {m_global.get()};
    std::vector<ScopeDBItem*> nodes;
    for (const std::u16string& key : Tool::SelectorKeys(scope)) nodes.push_back(&FindOrCreate(key));
    return nodes;
}

void ScopeDB::InsertGrammar(std::shared_ptr<Language> grammar, const Tool::ScopeSelector& scope) {
    // Each node's grammar is replaced, so the grammar inserted last wins for a key.
    for (ScopeDBItem* node : NodesFor(scope)) node->SetGrammar(grammar);
}

void ScopeDB::InsertGrammar(const std::shared_ptr<Language>& grammar) {
    // A null grammar is ignored. Otherwise its scope name is parsed into the selector that picks
    // its nodes.
    if (grammar) InsertGrammar(grammar, Tool::ParseSelector(grammar->scopeName));
}

void ScopeDB::InsertSnippet(std::shared_ptr<const IScopeDBSnippet> snippet) {
    if (!snippet) return;
    // The same shared snippet lands on every node of its keys; CollectSnippets removes the
    // duplicates this creates.
    for (ScopeDBItem* node : NodesFor(snippet->Scope())) node->AddSnippet(snippet);
}

void ScopeDB::InsertSetting(PreferenceSettingKind kind, const Tool::ScopeSelector& preferenceScope,
                            std::shared_ptr<const IScopeDBSetting> setting) {
    if (!setting) return;
    // MergedPreference creates the node's preference on first use, so any node that received a
    // setting has a non-null Preference().
    for (ScopeDBItem* node : NodesFor(preferenceScope))
        node->MergedPreference().Append(kind, setting);
}

const ScopeDBItem* ScopeDB::Find(std::u16string_view key) const {
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), key, KeyLess);
    return at != m_items.end() && (*at)->Key() == key ? at->get() : nullptr;
}

std::vector<const ScopeDBItem*> ScopeDB::Candidates(std::u16string_view path) const {
    std::vector<const ScopeDBItem*> nodes;
    for (const std::u16string_view name : SplitPath(path)) {
        // The name is reduced to its key before the look-up, and a key with no node is skipped.
        const ScopeDBItem* node = Find(Tool::ScopeKey(name));
        // Paths repeat keys ("meta.function meta.block"); a node answers the
        // same whenever it is asked, so asking it again is wasted.
        if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
    // The global node is added even when it holds nothing, so the list is never empty.
    nodes.push_back(m_global.get());
    return nodes;
}

std::shared_ptr<const IScopeDBSetting> ScopeDB::FindSetting(PreferenceSettingKind kind,
                                                            std::u16string_view key,
                                                            std::u16string_view path) const {
    // The first candidate whose preference answers wins. For "source.c string.quoted", a matching
    // setting under "source" shadows one under "string".
    for (const ScopeDBItem* node : Candidates(path)) {
        if (!node->Preference()) continue;
        if (auto setting = node->Preference()->Get(kind, key, path)) return setting;
    }
    return nullptr;
}

std::vector<std::shared_ptr<const IScopeDBSnippet>> ScopeDB::CollectSnippets(
    std::u16string_view path, const std::function<bool(const IScopeDBSnippet&)>& accept) const {
    std::vector<const ScopeDBItem*> nodes;
    const std::vector<std::u16string_view> names = SplitPath(path);
    // Walked backwards, unlike Candidates, so the innermost name's node comes first and keeps that
    // place if met again further out.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        const ScopeDBItem* node = Find(Tool::ScopeKey(*name));
        // A node met twice would offer each of its snippets twice.
        if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
    nodes.push_back(m_global.get());

    std::vector<std::shared_ptr<const IScopeDBSnippet>> snippets;
    for (const ScopeDBItem* node : nodes) {
        for (const auto& snippet : node->Snippets()) {
            // A snippet filed under two keys of the path is offered once, at the inner one.
            if (std::find(snippets.begin(), snippets.end(), snippet) != snippets.end()) continue;
            // A null accept lets every snippet through to the selector test.
            if ((!accept || accept(*snippet)) &&
                Tool::MatchSelector(snippet->Scope(), path).matched)
                snippets.push_back(snippet);
        }
    }
    return snippets;
}

}  // namespace Vorlith::Bundle
