#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/bundle/scope/ScopeSelector.h"
#include "src/tool/ThemeColour.h"

// A colour scheme read from a ".tmTheme" property list: window-wide colours and
// a list of entries, each a scope selector with a text style.
//
//   std::shared_ptr<Theme> theme = LoadTheme(path);
//   if (const ThemeItem* item = SearchThemeItem(u"source.c string.quoted", theme.get()))
//       paint(item->foreground.set ? item->foreground : theme->Colours().foreground);
namespace Vorlith::Tool {

class PListDict;

// One scoped element of the theme's "settings" array.
struct ThemeItem {
    std::u16string name;
    std::u16string scopeText;  // as the file wrote it, for writing the theme back
    ScopeSelector scope;
    ThemeColour foreground;
    ThemeColour background;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The colours that apply to the whole window, from the theme's unscoped elements.
struct ThemeWindowColours {
    ThemeColour foreground;
    ThemeColour background;
    ThemeColour caret;
    ThemeColour invisibles;
    ThemeColour lineHighlight;
    ThemeColour selection;
    ThemeColour gutter;
    ThemeColour searchHighlight;
    ThemeColour multiEditHighlight;
    ThemeColour bracketHighlight;

    // The colour stored under a file key such as "lineHighlight"; null for another key.
    ThemeColour* Find(std::u16string_view key);
    // Each colour with its file key, in the order the keys sort in files.
    void ForEach(const std::function<void(std::u16string_view, const ThemeColour&)>& visit) const;
};

// Entries are only added, never changed, so the index of entries by scope key
// stays valid: invariant: every entry is filed under each distinct key of its
// selector's alternatives, in entry order.
class Theme {
public:
    const std::filesystem::path& FilePath() const { return m_filePath; }
    void SetFilePath(std::filesystem::path path) { m_filePath = std::move(path); }
    const std::u16string& Name() const { return m_name; }
    void SetName(std::u16string name) { m_name = std::move(name); }
    const std::u16string& Comment() const { return m_comment; }
    void SetComment(std::u16string comment) { m_comment = std::move(comment); }
    const std::u16string& Uuid() const { return m_uuid; }
    void SetUuid(std::u16string uuid) { m_uuid = std::move(uuid); }

    const ThemeWindowColours& Colours() const { return m_colours; }
    ThemeWindowColours& Colours() { return m_colours; }

    const std::vector<ThemeItem>& Items() const { return m_items; }
    // Appends an entry and files it under its keys.
    void AddItem(ThemeItem item);
    // The positions in Items() of the entries filed under `key`, in entry order.
    std::span<const std::uint32_t> ItemsUnder(std::u16string_view key) const;

private:
    std::filesystem::path m_filePath;
    std::u16string m_name;
    std::u16string m_comment;
    std::u16string m_uuid;
    ThemeWindowColours m_colours;
    std::vector<ThemeItem> m_items;
    std::map<std::u16string, std::vector<std::uint32_t>, std::less<>> m_index;
};

// Null when the file is not a property list or its root is not a dictionary.
std::shared_ptr<Theme> LoadTheme(const std::filesystem::path& path);
// Reads the theme of a root dictionary already loaded; never null.
std::shared_ptr<Theme> LoadTheme(const PListDict& root);

// Loads every file directly in `folder` whose name contains ".plist" or
// ".tmTheme", in file-name order, and appends the themes that load to `themes`.
// Returns how many were appended; a missing folder appends none.
std::size_t LoadThemes(const std::filesystem::path& folder,
                       std::vector<std::shared_ptr<Theme>>& themes);

// The entry that styles a segment with scope path `path` (names outermost
// first). The deepest name of the path that some entry matches decides; among
// the entries filed under that name's key, the first match wins unless a later
// one matches at a higher rank. Null without a theme, for an empty path, or
// when no entry matches.
const ThemeItem* SearchThemeItem(std::u16string_view path, const Theme* theme);

}  // namespace Vorlith::Tool
