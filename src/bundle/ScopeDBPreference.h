#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "src/bundle/ScopeDBEntries.h"

namespace Vorlith::Bundle {

// The preference settings filed under one key of the scope database, merged
// from every preference file that names the key, in load order.
class ScopeDBPreference {
public:
    using SettingList = std::vector<std::shared_ptr<const IScopeDBSetting>>;

    const SettingList& Settings(PreferenceSettingKind kind) const;
    void Append(PreferenceSettingKind kind, std::shared_ptr<const IScopeDBSetting> setting);

    // The first setting of that kind, in load order, whose key name equals `key`
    // and whose selector matches `path`; null when none does.
    std::shared_ptr<const IScopeDBSetting> Get(PreferenceSettingKind kind, std::u16string_view key,
                                               std::u16string_view path) const;

private:
    // The string, list and pair settings, indexed by their kind.
    std::array<SettingList, 3> m_lists;
};

}  // namespace Vorlith::Bundle
