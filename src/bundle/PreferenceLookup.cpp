/*
 * Answers preference look-ups from a filled ScopeDB. Each typed finder asks the database for the
 * first matching setting of its kind and casts it to the concrete item type. The collectors gather
 * every pair setting of a key from all nodes, then keep only the shell-variable pairs whose own
 * selector matches the path. Nothing here changes the database, and the answers share ownership of
 * the settings it holds.
 */
#include "src/bundle/PreferenceLookup.h"

#include <algorithm>

namespace Vorlith::Bundle {

namespace {

// A setting filed under the kind that is not an Item comes back null from the cast, and the search
// does not go on to a later candidate.
template <typename Item>
std::shared_ptr<const Item> FindSetting(const ScopeDB& db, PreferenceSettingKind kind,
                                        std::u16string_view key, std::u16string_view scopePath) {
    return std::dynamic_pointer_cast<const Item>(db.FindSetting(kind, key, scopePath));
}

void AppendPairsItems(const ScopeDBItem& node, std::u16string_view key,
                      std::vector<std::shared_ptr<const PreferencePairsItem>>& found) {
    // A node that has never had a setting filed on it has a null preference and adds nothing.
    if (!node.Preference()) return;
    for (const auto& setting : node.Preference()->Settings(PreferenceSettingKind::kPairs)) {
        if (setting->KeyName() != key) continue;
        auto item = std::dynamic_pointer_cast<const PreferencePairsItem>(setting);
        // The find drops a setting already collected from an earlier node, so a setting filed
        // under several keys appears once, at the first node it is met on.
        if (item && std::find(found.begin(), found.end(), item) == found.end())
            found.push_back(std::move(item));
    }
}

}  // namespace

std::shared_ptr<const PreferenceItem> FindPreferenceItem(const ScopeDB& db, std::u16string_view key,
                                                         std::u16string_view scopePath) {
    return FindSetting<PreferenceItem>(db, PreferenceSettingKind::kString, key, scopePath);
}

std::shared_ptr<const PreferenceArrayItem> FindPreferenceArrayItem(const ScopeDB& db,
                                                                   std::u16string_view key,
                                                                   std::u16string_view scopePath) {
    return FindSetting<PreferenceArrayItem>(db, PreferenceSettingKind::kList, key, scopePath);
}

std::shared_ptr<const PreferencePairsItem> FindPreferencePairsItem(const ScopeDB& db,
                                                                   std::u16string_view key,
                                                                   std::u16string_view scopePath) {
    return FindSetting<PreferencePairsItem>(db, PreferenceSettingKind::kPairs, key, scopePath);
}

std::vector<std::shared_ptr<const PreferencePairsItem>> CollectPairsItems(const ScopeDB& db,
                                                                          std::u16string_view key) {
    std::vector<std::shared_ptr<const PreferencePairsItem>> found;
    // Items() is sorted by key, so settings come node by node in key order, each node's in load
    // order, with the global node's last.
    for (const auto& node : db.Items()) AppendPairsItems(*node, key, found);
    AppendPairsItems(db.Global(), key, found);
    return found;
}

std::vector<PreferencePairsItem::Pair> CollectShellVariables(const ScopeDB& db,
                                                             std::u16string_view scopePath) {
    std::vector<PreferencePairsItem::Pair> variables;
    for (const auto& item : CollectPairsItems(db, u"shellVariables")) {
        // The test uses the selector the setting holds, not the node's key. Order follows keys,
        // not the path, so matching pairs filed under "source" come before those filed under
        // "text" whatever their depth in the path.
        if (Tool::MatchSelector(item->scope, scopePath).matched)
            variables.insert(variables.end(), item->pairs.begin(), item->pairs.end());
    }
    return variables;
}

}  // namespace Vorlith::Bundle
