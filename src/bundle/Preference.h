#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/bundle/BundleTraits.h"
#include "src/bundle/ScopeDBEntries.h"
#include "src/bundle/scope/ScopeSelector.h"

namespace libkel_onig {
class Pattern;
}

namespace Vorlith::Tool {
class PListDict;
}

namespace Vorlith::Bundle {

// What every setting starts with: the selector of its preference as it stood
// when the setting was read (a "scope" key later in the file does not reach
// it), and the key under "settings".
class PreferenceSetting : public IScopeDBSetting {
public:
    const Tool::ScopeSelector& Scope() const override { return scope; }
    const std::u16string& KeyName() const override { return key; }

    Tool::ScopeSelector scope;
    std::u16string key;
};

// A text setting; the four indentation patterns also keep their compiled form
// (null when the text is empty or does not compile).
class PreferenceItem : public PreferenceSetting {
public:
    std::u16string value;
    std::shared_ptr<libkel_onig::Pattern> pattern;
};

// A list setting ("completions"), in file order.
class PreferenceArrayItem : public PreferenceSetting {
public:
    std::vector<std::u16string> values;
};

// A pair setting ("shellVariables", "smartTypingPairs", "highlightPairs"), in file order.
class PreferencePairsItem : public PreferenceSetting {
public:
    struct Pair {
        std::u16string first;
        std::u16string second;
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    std::vector<Pair> pairs;
};

// One preference file: settings attached to a scope selector.
//
//   auto preference = LoadPreference(*root);
//   if (auto item = preference->GetItem(u"increaseIndentPattern", scopePath))
//       Indent(item->pattern);
class Preference : public BundleItem {
public:
    BundleItemKind Kind() const override { return BundleItemKind::kPreference; }

    // The first setting of the kind, in file order, whose key equals `key` and
    // whose selector matches `scopePath`; null when none does.
    std::shared_ptr<PreferenceItem> GetItem(std::u16string_view key,
                                            std::u16string_view scopePath) const;
    std::shared_ptr<PreferenceArrayItem> GetArrayItem(std::u16string_view key,
                                                      std::u16string_view scopePath) const;
    std::shared_ptr<PreferencePairsItem> GetPairsItem(std::u16string_view key,
                                                      std::u16string_view scopePath) const;

    Tool::ScopeSelector scope;
    std::vector<std::shared_ptr<PreferenceItem>> items;
    std::vector<std::shared_ptr<PreferenceArrayItem>> arrayItems;
    std::vector<std::shared_ptr<PreferencePairsItem>> pairsItems;
};

// The four settings whose text is a regular expression, compiled at load.
bool IsPreferencePatternKey(std::u16string_view key);

// Reads a preference file's root dictionary in file order. Unknown keys, and
// settings whose value has the wrong shape, are skipped. Never null.
std::shared_ptr<Preference> LoadPreference(const Tool::PListDict& root);

// The (name, value) pairs of the "shellVariables" items whose selector matches
// `scopePath`, in item order and then pair order; a later pair of the same
// name is meant to override an earlier one.
std::vector<PreferencePairsItem::Pair> CollectShellVariables(
    const std::vector<std::shared_ptr<PreferencePairsItem>>& items, std::u16string_view scopePath);

}  // namespace Vorlith::Bundle
