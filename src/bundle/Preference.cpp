/*
 * Reads the settings of a preference file into typed lists and looks them up by key and scope.
 * LoadPreference reads the name, UUID and scope, then passes each entry of the settings dictionary
 * to ReadSetting. ReadSetting sorts each entry by key into plain text items, string arrays or
 * string pairs, and drops unknown keys. Every setting carries a copy of the preference's scope.
 * GetItem, GetArrayItem and GetPairsItem return the first setting in file order whose key matches
 * and whose scope matches the given scope path.
 */
#include "src/bundle/Preference.h"

#include <algorithm>

#include "libkel_onig/Pattern.h"
#include "src/tool/plist/PListItem.h"

namespace Vorlith::Bundle {

namespace {

// Pattern keys are text settings that are also compiled; IsPreferencePatternKey and the linter
// rely on this list.
constexpr std::u16string_view kPatternKeys[] = {u"increaseIndentPattern", u"decreaseIndentPattern",
                                                u"indentNextLinePattern", u"unIndentedLinePattern"};
constexpr std::u16string_view kTextKeys[] = {u"showInSymbolList", u"symbolTransformation",
                                             u"completionCommand", u"disableDefaultCompletion"};
constexpr std::u16string_view kPairKeys[] = {u"smartTypingPairs", u"highlightPairs"};

template <std::size_t N>
bool Contains(const std::u16string_view (&keys)[N], std::u16string_view key) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

const Tool::PListArray* AsArray(const std::shared_ptr<Tool::PListItem>& item) {
    if (!item || item->GetType() != Tool::PListItem::kArray) return nullptr;
    return static_cast<const Tool::PListArray*>(item.get());
}

const Tool::PListDict* AsDict(const std::shared_ptr<Tool::PListItem>& item) {
    if (!item || item->GetType() != Tool::PListItem::kDict) return nullptr;
    return static_cast<const Tool::PListDict*>(item.get());
}

// Copies the scope the preference holds at that moment. A setting therefore only carries the
// file's scope when scope comes before settings in the root dictionary.
template <typename Setting>
std::shared_ptr<Setting> MakeSetting(const Preference& preference, const std::u16string& key) {
    auto setting = std::make_shared<Setting>();
    setting->scope = preference.scope;
    setting->key = key;
    return setting;
}

// A "shellVariables" element: a dictionary whose missing "name" or "value"
// leaves that half empty.
PreferencePairsItem::Pair ReadNameValue(const Tool::PListDict& dict) {
    PreferencePairsItem::Pair pair;
    // A repeated name or value key keeps the last one.
    for (const auto& entry : dict.Pairs()) {
        if (!entry) continue;
        if (entry->Key() == u"name") pair.first = Tool::GetString(entry->Value());
        if (entry->Key() == u"value") pair.second = Tool::GetString(entry->Value());
    }
    return pair;
}

// A typing-pair element: an array whose first two strings are the pair.
PreferencePairsItem::Pair ReadTwoStrings(const Tool::PListArray& array) {
    // Missing elements give empty texts, and elements past the second are ignored. For ["(", ")",
    // "x"] the pair is ( and ).
    const auto& items = array.Items();
    return {items.size() > 0 ? Tool::GetString(items[0]) : std::u16string(),
            items.size() > 1 ? Tool::GetString(items[1]) : std::u16string()};
}

void ReadSetting(Preference& preference, const Tool::PListPair& pair) {
    const std::u16string& key = pair.Key();
    const auto& value = pair.Value();
    if (Contains(kPatternKeys, key) || Contains(kTextKeys, key)) {
        // A text or pattern key whose value is not a string is dropped without a report.
        if (!value || value->GetType() != Tool::PListItem::kString) return;
        auto item = MakeSetting<PreferenceItem>(preference, key);
        item->value = Tool::GetString(value);
        // A pattern that fails to compile leaves pattern null while value keeps the text; the
        // linter reports exactly that case.
        if (Contains(kPatternKeys, key)) item->pattern = libkel_onig::CreatePattern(item->value);
        preference.items.push_back(std::move(item));
    } else if (key == u"completions") {
        const Tool::PListArray* array = AsArray(value);
        if (!array) return;
        auto item = MakeSetting<PreferenceArrayItem>(preference, key);
        // Elements that are not strings are skipped, so values can be shorter than the array.
        for (const auto& element : array->Items()) {
            if (element && element->GetType() == Tool::PListItem::kString)
                item->values.push_back(Tool::GetString(element));
        }
        preference.arrayItems.push_back(std::move(item));
    } else if (key == u"shellVariables" || Contains(kPairKeys, key)) {
        const Tool::PListArray* array = AsArray(value);
        if (!array) return;
        auto item = MakeSetting<PreferencePairsItem>(preference, key);
        const bool nameValue = key == u"shellVariables";
        // shellVariables elements must be dictionaries and the pair keys' elements must be arrays;
        // elements of the wrong type are skipped.
        for (const auto& element : array->Items()) {
            if (nameValue) {
                if (const Tool::PListDict* dict = AsDict(element))
                    item->pairs.push_back(ReadNameValue(*dict));
            } else if (const Tool::PListArray* two = AsArray(element)) {
                item->pairs.push_back(ReadTwoStrings(*two));
            }
        }
        // An empty array still adds an item, with no pairs.
        preference.pairsItems.push_back(std::move(item));
    }
}

// Linear search in insertion order: the first setting with the key whose scope selector matches
// the path wins, and later ones are shadowed. Returns null when none match.
template <typename Setting>
std::shared_ptr<Setting> FindSetting(const std::vector<std::shared_ptr<Setting>>& settings,
                                     std::u16string_view key, std::u16string_view scopePath) {
    for (const auto& setting : settings) {
        if (setting->key == key && Tool::MatchSelector(setting->scope, scopePath).matched)
            return setting;
    }
    return nullptr;
}

}  // namespace

bool IsPreferencePatternKey(std::u16string_view key) { return Contains(kPatternKeys, key); }

std::shared_ptr<PreferenceItem> Preference::GetItem(std::u16string_view key,
                                                    std::u16string_view scopePath) const {
    return FindSetting(items, key, scopePath);
}

std::shared_ptr<PreferenceArrayItem> Preference::GetArrayItem(std::u16string_view key,
                                                              std::u16string_view scopePath) const {
    return FindSetting(arrayItems, key, scopePath);
}

std::shared_ptr<PreferencePairsItem> Preference::GetPairsItem(std::u16string_view key,
                                                              std::u16string_view scopePath) const {
    return FindSetting(pairsItems, key, scopePath);
}

// Entries of settings are read in file order, which fixes the lookup order FindSetting uses. A
// settings value that is not a dictionary is ignored.
std::shared_ptr<Preference> LoadPreference(const Tool::PListDict& root) {
    auto preference = std::make_shared<Preference>();
    for (const auto& pair : root.Pairs()) {
        if (!pair) continue;
        const std::u16string& key = pair->Key();
        if (key == u"name") {
            preference->name = Tool::GetString(pair->Value());
        } else if (key == u"uuid") {
            preference->uuid = Tool::GetString(pair->Value());
        } else if (key == u"scope") {
            preference->scope = Tool::ParseSelector(Tool::GetString(pair->Value()));
        } else if (key == u"settings") {
            if (const Tool::PListDict* settings = AsDict(pair->Value())) {
                for (const auto& setting : settings->Pairs()) {
                    if (setting) ReadSetting(*preference, *setting);
                }
            }
        }
    }
    return preference;
}

// Unlike FindSetting, this gathers the pairs of every matching shellVariables item in list order
// and keeps duplicate names. Null items and items with other keys are skipped.
std::vector<PreferencePairsItem::Pair> CollectShellVariables(
    const std::vector<std::shared_ptr<PreferencePairsItem>>& items, std::u16string_view scopePath) {
    std::vector<PreferencePairsItem::Pair> variables;
    for (const auto& item : items) {
        if (!item || item->key != u"shellVariables") continue;
        if (!Tool::MatchSelector(item->scope, scopePath).matched) continue;
        variables.insert(variables.end(), item->pairs.begin(), item->pairs.end());
    }
    return variables;
}

}  // namespace Vorlith::Bundle
