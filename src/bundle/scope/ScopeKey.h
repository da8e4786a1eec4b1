#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "src/bundle/scope/ScopeSelector.h"
#include "src/bundle/scope/ScopeSelectorItem.h"
#include "src/bundle/scope/ScopeSelectorTraverser.h"

// Keys under which themes and the scope database file what a selector names:
// the first dotted component of a scope name. Looking up one key per name of a
// scope path then finds every item whose selector starts with that component.
namespace Vorlith::Tool {

// The text up to the first "." or space: "source" for "source.c.embedded".
inline std::u16string_view ScopeKey(std::u16string_view name) {
    return name.substr(0, name.find_first_of(u". "));
}

// One key per top-level alternative that has a first scope name, in order;
// for a parenthesised alternation the first name of its first alternative
// counts. Alternatives without a name give no key, and a key comes once even
// when several alternatives share it, so an item is never filed twice.
inline std::vector<std::u16string> SelectorKeys(const ScopeSelector& selector) {
    std::vector<std::u16string> keys;
    for (const auto& alternative : selector) {
        if (!alternative) continue;
        const ScopeSelectorItem* first = ScopeTopElementGetter::Get(*alternative);
        if (!first) continue;
        const std::u16string_view key = ScopeKey(first->Name());
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.emplace_back(key);
    }
    return keys;
}

}  // namespace Vorlith::Tool
