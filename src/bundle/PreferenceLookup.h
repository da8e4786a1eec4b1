#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "src/bundle/Preference.h"
#include "src/bundle/ScopeDB.h"

// Preference settings for a scope path, asked of the scope database that
// bundle loading filled.
//
//   if (auto item = FindPreferenceItem(catalogue.ScopeDatabase(), u"increaseIndentPattern", path))
//       Indent(item->pattern);
//
// The answer is the first setting with the key whose selector matches the
// path, walking the database's nodes from the path's outermost name inwards
// and then the settings of empty selectors; later candidates are not asked.
namespace Vorlith::Bundle {

std::shared_ptr<const PreferenceItem> FindPreferenceItem(const ScopeDB& db, std::u16string_view key,
                                                         std::u16string_view scopePath);
std::shared_ptr<const PreferenceArrayItem> FindPreferenceArrayItem(const ScopeDB& db,
                                                                   std::u16string_view key,
                                                                   std::u16string_view scopePath);
std::shared_ptr<const PreferencePairsItem> FindPreferencePairsItem(const ScopeDB& db,
                                                                   std::u16string_view key,
                                                                   std::u16string_view scopePath);

// Every pair setting with `key`, whatever its selector: the nodes' in key
// order, then those of empty selectors; a setting filed under several keys
// comes once, where it is met first.
std::vector<std::shared_ptr<const PreferencePairsItem>> CollectPairsItems(const ScopeDB& db,
                                                                          std::u16string_view key);

// The (name, value) pairs of the "shellVariables" settings whose selector
// matches `scopePath`, in the order above and then pair order; where a name
// comes twice, the later pair is the one that counts.
std::vector<PreferencePairsItem::Pair> CollectShellVariables(const ScopeDB& db,
                                                             std::u16string_view scopePath);

}  // namespace Vorlith::Bundle
