#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Vorlith::App {

class SettingsStore;

// A most-recent-first list of texts kept in one section of the settings store
// as entries numbered from 1 ("text1", "text2", ...). Loading reads entries 1 to
// the capacity and skips the empty or missing ones, so gaps close up.
//
//   HistoryList texts("Sys\\FindHistory\\TextMRU", "text", 20);
//   texts.Load(store);
//   texts.Add(u"needle");
//   texts.Save(store);
class HistoryList {
public:
    HistoryList(std::string section, std::string entryPrefix, std::size_t capacity = 0)
        : m_section(std::move(section)), m_prefix(std::move(entryPrefix)), m_capacity(capacity) {}

    const std::string& Section() const { return m_section; }
    const std::string& EntryPrefix() const { return m_prefix; }
    std::size_t Capacity() const { return m_capacity; }
    // A smaller capacity drops the oldest entries.
    void SetCapacity(std::size_t capacity);

    const std::vector<std::u16string>& Entries() const { return m_entries; }
    // Puts `text` first, removing an equal entry further down; empty texts are ignored.
    void Add(std::u16string_view text);
    void Clear() { m_entries.clear(); }

    void Load(const SettingsStore& store);
    // Replaces the section with the entries, numbered from 1.
    void Save(SettingsStore& store) const;

private:
    std::string m_section;
    std::string m_prefix;
    std::size_t m_capacity;
    std::vector<std::u16string> m_entries;  // invariant: size() <= m_capacity, none empty
};

}  // namespace Vorlith::App
