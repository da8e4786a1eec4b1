#include "src/main/HistoryList.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "src/main/SettingsStore.h"

namespace Vorlith::App {
namespace {

// The number of an entry key such as "text12"; 0 when the key is not one.
std::size_t EntryNumber(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix)) return 0;
    auto digits = key.substr(prefix.size());
    if (digits.empty() || digits.front() == '0') return 0;
    std::size_t number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return number;
}

}  // namespace

void HistoryList::SetCapacity(std::size_t capacity) {
    m_capacity = capacity;
    if (m_entries.size() > capacity) m_entries.resize(capacity);
}

void HistoryList::Add(std::u16string_view text) {
    if (text.empty() || m_capacity == 0) return;
    auto found = std::find(m_entries.begin(), m_entries.end(), text);
    if (found != m_entries.end()) m_entries.erase(found);
    m_entries.insert(m_entries.begin(), std::u16string(text));
    if (m_entries.size() > m_capacity) m_entries.resize(m_capacity);
}

void HistoryList::Load(const SettingsStore& store) {
    // Walks the keys that exist rather than counting up to the capacity, so a
    // huge size in a hand-edited store costs nothing.
    std::vector<std::pair<std::size_t, std::u16string>> found;
    for (const std::string& key : store.Keys(m_section)) {
        std::size_t number = EntryNumber(key, m_prefix);
        if (number == 0 || number > m_capacity) continue;
        std::u16string text = store.GetString(m_section, key, u"");
        if (!text.empty()) found.emplace_back(number, std::move(text));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_entries.clear();
    for (auto& [number, text] : found) m_entries.push_back(std::move(text));
}

void HistoryList::Save(SettingsStore& store) const {
    // Entries beyond the current ones would come back at the next start.
    store.RemoveSection(m_section);
    std::size_t number = 0;
    for (const std::u16string& text : m_entries) {
        store.WriteString(m_section, m_prefix + std::to_string(++number), text);
    }
}

}  // namespace Vorlith::App
