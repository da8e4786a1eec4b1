#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "src/bundle/ScopeDBEntries.h"
#include "src/bundle/ScopeDBItem.h"

// Files every loaded bundle item under the keys of its selector, so that the
// items that apply at a scope path are found with one look-up per name of the
// path instead of a test of every item.
//
//   ScopeDB db;
//   db.InsertSnippet(snippet);
//   for (const ScopeDBItem* node : db.Candidates(u"source.c string.quoted")) ...
//   auto snippets = db.CollectSnippets(path, [&](const IScopeDBSnippet& s) { ... });
namespace Vorlith::Bundle {

class ScopeDB {
public:
    ScopeDB();
    ScopeDB(const ScopeDB&) = delete;
    ScopeDB& operator=(const ScopeDB&) = delete;

    // Forgets every item (bundles are about to be loaded again, or the program ends).
    void Clear();

    // A grammar is filed under the keys of its scope; a later grammar replaces
    // an earlier one of the same key. An empty scope files it on the global node.
    void InsertGrammar(std::shared_ptr<Language> grammar, const Tool::ScopeSelector& scope);
    // The same with the grammar's own scope name.
    void InsertGrammar(const std::shared_ptr<Language>& grammar);
    void InsertSnippet(std::shared_ptr<const IScopeDBSnippet> snippet);
    // A setting goes under the keys of its preference's selector (not the copy
    // the setting holds), appended to that node's merged preference.
    void InsertSetting(PreferenceSettingKind kind, const Tool::ScopeSelector& preferenceScope,
                       std::shared_ptr<const IScopeDBSetting> setting);

    // Sorted by key; the global node is not among them.
    const std::vector<std::shared_ptr<ScopeDBItem>>& Items() const { return m_items; }
    const ScopeDBItem& Global() const { return *m_global; }
    const ScopeDBItem* Find(std::u16string_view key) const;

    // The nodes of the path's names from the outermost name inwards, each once
    // (where it first appears), then the global node. Names without a node are skipped.
    std::vector<const ScopeDBItem*> Candidates(std::u16string_view path) const;

    // The first setting of that kind and key that matches `path`, asking the
    // candidates' merged preferences in order; null when none answers.
    std::shared_ptr<const IScopeDBSetting> FindSetting(PreferenceSettingKind kind,
                                                       std::u16string_view key,
                                                       std::u16string_view path) const;

    // The snippets that pass `accept` and whose selector matches `path`, from the
    // node of the innermost name outwards, each node once (at its innermost
    // name), then the global node's; each node's snippets in load order, and a
    // snippet filed under several keys only where it is met first.
    std::vector<std::shared_ptr<const IScopeDBSnippet>> CollectSnippets(
        std::u16string_view path, const std::function<bool(const IScopeDBSnippet&)>& accept) const;

private:
    // The nodes an item with this selector goes to: one per distinct key, or the global node.
    std::vector<ScopeDBItem*> NodesFor(const Tool::ScopeSelector& scope);
    ScopeDBItem& FindOrCreate(std::u16string_view key);

    // invariant: sorted by key, keys distinct
    std::vector<std::shared_ptr<ScopeDBItem>> m_items;
    std::shared_ptr<ScopeDBItem> m_global;
};

}  // namespace Vorlith::Bundle
