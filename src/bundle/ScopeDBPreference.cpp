/*
 * Keeps three setting lists per node, one per kind, indexed by the enum value. Append adds
 * settings in load order, and Get scans one list from the front for the first setting whose key
 * and selector both match.
 */
#include "src/bundle/ScopeDBPreference.h"

namespace Vorlith::Bundle {

const ScopeDBPreference::SettingList& ScopeDBPreference::Settings(
    PreferenceSettingKind kind) const {
    // The kinds' values 0 to 2 index m_lists.
    return m_lists[static_cast<std::size_t>(kind)];
}

void ScopeDBPreference::Append(PreferenceSettingKind kind,
                               std::shared_ptr<const IScopeDBSetting> setting) {
    // Null settings are dropped, so Get never dereferences a null setting.
    if (setting) m_lists[static_cast<std::size_t>(kind)].push_back(std::move(setting));
}

std::shared_ptr<const IScopeDBSetting> ScopeDBPreference::Get(PreferenceSettingKind kind,
                                                              std::u16string_view key,
                                                              std::u16string_view path) const {
    for (const auto& setting : Settings(kind)) {
        if (setting->KeyName() == key && Tool::MatchSelector(setting->Scope(), path).matched)
            return setting;
    }
    return nullptr;
}

}  // namespace Vorlith::Bundle
