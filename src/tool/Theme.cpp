/*
 * Builds a Theme from a parsed property list and finds the entry that styles a scope path.
 * LoadThemes gathers the theme files of a folder, and LoadTheme(path) loads one file and passes
 * its root dictionary to LoadTheme(root). LoadTheme(root) reads the header strings and hands each
 * dictionary of the "settings" array to ReadElement. ReadElement turns a scoped element into a
 * ThemeItem and adds it through AddItem, which files the item's position in an index by selector
 * key; an unscoped element is folded into the window colours. SearchThemeItem later reads that
 * index through ItemsUnder, so entries must be added before searching.
 */
#include "src/tool/Theme.h"

#include <algorithm>
#include <system_error>

#include "src/bundle/scope/ScopeKey.h"
#include "src/tool/plist/PListLoader.h"
#include "veraz/log/ozTraceProfiler.h"

namespace Vorlith::Tool {

namespace {

// Keys not listed here are ignored, and a repeated key overwrites the earlier value. A value that
// is not a string reads as empty text, which ParseColour turns into a set black colour.
void ReadItemStyle(const PListDict& settings, ThemeItem& item) {
    for (const auto& pair : settings.Pairs()) {
        if (!pair) continue;
        const std::u16string& key = pair->Key();
        if (key == u"foreground") {
            item.foreground = ParseColour(GetString(pair->Value()));
        } else if (key == u"background") {
            item.background = ParseColour(GetString(pair->Value()));
        } else if (key == u"fontStyle") {
            const std::u16string& style = GetString(pair->Value());
            // The words are found as substrings anywhere in the text, so "bold italic" sets both
            // flags and an empty style clears all three.
            item.bold = style.find(u"bold") != std::u16string::npos;
            item.italic = style.find(u"italic") != std::u16string::npos;
            item.underline = style.find(u"underline") != std::u16string::npos;
        }
    }
}

void ReadWindowColours(const PListDict& settings, ThemeWindowColours& colours) {
    for (const auto& pair : settings.Pairs()) {
        if (!pair) continue;
        if (ThemeColour* colour = colours.Find(pair->Key()))
            *colour = ParseColour(GetString(pair->Value()));
    }
}

// Keys count in file order: "scope" makes the element an entry only when it
// stands before "settings".
void ReadElement(const PListDict& element, Theme& theme) {
    // The item gathers "name" and "scope" as they come and is copied at each "settings", so a
    // "name" that comes later does not reach an entry already added.
    ThemeItem item;
    bool scoped = false;
    for (const auto& pair : element.Pairs()) {
        if (!pair) continue;
        const std::u16string& key = pair->Key();
        if (key == u"name") {
            item.name = GetString(pair->Value());
        } else if (key == u"scope") {
            item.scopeText = GetString(pair->Value());
            item.scope = ParseSelector(item.scopeText);
            // The flag stays set for the rest of the element, so a second "settings" after the
            // scope adds a second entry with the same selector.
            scoped = true;
        } else if (key == u"settings") {
            const auto* settings = dynamic_cast<const PListDict*>(pair->Value().get());
            // A "settings" value that is not a dictionary is passed over, and reading the
            // element's other keys goes on.
            if (!settings) continue;
            if (scoped) {
                ThemeItem entry = item;
                ReadItemStyle(*settings, entry);
                theme.AddItem(std::move(entry));
            } else {
                ReadWindowColours(*settings, theme.Colours());
            }
        }
    }
}

bool IsThemeFileName(const std::string& name) {
    return name.find(".plist") != std::string::npos || name.find(".tmTheme") != std::string::npos;
}

}  // namespace

ThemeColour* ThemeWindowColours::Find(std::u16string_view key) {
    if (key == u"foreground") return &foreground;
    if (key == u"background") return &background;
    if (key == u"caret") return &caret;
    if (key == u"invisibles") return &invisibles;
    if (key == u"lineHighlight") return &lineHighlight;
    if (key == u"selection") return &selection;
    if (key == u"gutter") return &gutter;
    if (key == u"searchHighlight") return &searchHighlight;
    if (key == u"multiEditHighlight") return &multiEditHighlight;
    if (key == u"bracketHighlight") return &bracketHighlight;
    return nullptr;
}

void ThemeWindowColours::ForEach(
    const std::function<void(std::u16string_view, const ThemeColour&)>& visit) const {
    visit(u"background", background);
    visit(u"bracketHighlight", bracketHighlight);
    visit(u"caret", caret);
    visit(u"foreground", foreground);
    visit(u"gutter", gutter);
    visit(u"invisibles", invisibles);
    visit(u"lineHighlight", lineHighlight);
    visit(u"multiEditHighlight", multiEditHighlight);
    visit(u"searchHighlight", searchHighlight);
    visit(u"selection", selection);
}

void Theme::AddItem(ThemeItem item) {
    // The position is taken before push_back, so it is the index the new entry will have; with 3
    // entries, the new one is filed as 2.
    const auto position = static_cast<std::uint32_t>(m_items.size());
    // operator[] creates a key's list on first use, and each list grows in entry order because
    // positions only increase.
    for (const std::u16string& key : SelectorKeys(item.scope)) m_index[key].push_back(position);
    m_items.push_back(std::move(item));
}

std::span<const std::uint32_t> Theme::ItemsUnder(std::u16string_view key) const {
    const auto found = m_index.find(key);
    // The transparent comparator lets a view be looked up without building a string. The span
    // points into the map's vector and goes stale once AddItem appends under the same key.
    if (found == m_index.end()) return {};
    return found->second;
}

std::shared_ptr<Theme> LoadTheme(const PListDict& root) {
    auto theme = std::make_shared<Theme>();
    for (const auto& pair : root.Pairs()) {
        if (!pair) continue;
        const std::u16string& key = pair->Key();
        if (key == u"name") {
            // A repeated header key keeps its last value.
            theme->SetName(GetString(pair->Value()));
        } else if (key == u"comment") {
            theme->SetComment(GetString(pair->Value()));
        } else if (key == u"uuid") {
            theme->SetUuid(GetString(pair->Value()));
        } else if (key == u"settings") {
            const auto* elements = dynamic_cast<const PListArray*>(pair->Value().get());
            // A "settings" value that is not an array is skipped, and so is any element of it that
            // is not a dictionary.
            if (!elements) continue;
            for (const auto& element : elements->Items()) {
                if (const auto* dict = dynamic_cast<const PListDict*>(element.get()))
                    ReadElement(*dict, *theme);
            }
        }
    }
    return theme;
}

std::shared_ptr<Theme> LoadTheme(const std::filesystem::path& path) {
    const std::shared_ptr<PListContainer> container = PListLoader().Load(path);
    // Only the first top-level item is taken as the root, so a file whose first item is not a
    // dictionary yields null.
    if (!container || container->items.empty()) return nullptr;
    const auto* root = dynamic_cast<const PListDict*>(container->items.front().get());
    if (!root) return nullptr;
    std::shared_ptr<Theme> theme = LoadTheme(*root);
    // The path is set only here, so a theme read through LoadTheme(root) keeps an empty file path.
    theme->SetFilePath(path);
    return theme;
}

std::size_t LoadThemes(const std::filesystem::path& folder,
                       std::vector<std::shared_ptr<Theme>>& themes) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code overloads keep this from throwing. A folder that cannot be opened sets the
    // error at construction, so the loop never runs, and an error while advancing ends the loop.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // A name qualifies if either text appears anywhere in it, and a failed file-type query
        // counts as not regular.
        if (it->is_regular_file(error) && IsThemeFileName(it->path().filename().string()))
            files.push_back(it->path());
    }
    // Directory order is arbitrary here; name order keeps the theme list stable.
    std::sort(files.begin(), files.end());
    std::size_t loaded = 0;
    for (const auto& file : files) {
        // A file that fails to load is left out without stopping the others, so the count can be
        // below files.size().
        if (auto theme = LoadTheme(file)) {
            themes.push_back(std::move(theme));
            ++loaded;
        }
    }
    return loaded;
}

// The last suffix of the path with any matching entry decides, so the suffixes
// are tried from the innermost name outwards and the first one that matches ends
// the search.
const ThemeItem* SearchThemeItem(std::u16string_view path, const Theme* theme) {
    veraz::TraceScope trace("View.SearchThemeItem");
    if (!theme) return nullptr;
    std::size_t end = path.size();
    for (;;) {
        while (end > 0 && path[end - 1] == u' ') --end;
        if (end == 0) return nullptr;
        // Take "source.c string.quoted": the first suffix starts at 9 and is "string.quoted". If
        // nothing matches it, end becomes 9, then 8 past the space. No space is found before 8, so
        // the second suffix is the whole path from 0. After that, end is 0 and the search returns
        // null.
        const std::size_t space = path.find_last_of(u' ', end - 1);
        const std::size_t start = space == std::u16string_view::npos ? 0 : space + 1;
        // The suffix runs to the end of the path, not to end, so each pass widens it by one name.
        const std::u16string_view suffix = path.substr(start);

        const ThemeItem* best = nullptr;
        std::uint32_t bestRank = 0;
        for (const std::uint32_t position : theme->ItemsUnder(ScopeKey(suffix))) {
            veraz::TraceScope step("View.SearchThemeItemStep");
            const ThemeItem& item = theme->Items()[position];
            const ScopeMatchState state = MatchSelector(item.scope, suffix);
            // Only a strictly higher rank replaces the best match, so among equal ranks the
            // earliest filed entry wins.
            if (state.matched && (!best || state.rank > bestRank)) {
                best = &item;
                bestRank = state.rank;
            }
        }
        if (best) return best;
        end = start;
    }
}

}  // namespace Vorlith::Tool
