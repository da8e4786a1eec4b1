/*
 * Turns a Theme back into the property-list tree that LoadTheme reads, then writes it out as bytes
 * or a file. The window colours go into an element with no "scope", which the reader sends to the
 * window colours. Each entry's element writes "scope" before "settings", which is the order the
 * reader needs in order to treat it as an entry.
 */
#include "src/tool/ThemeWriter.h"

#include "src/tool/Theme.h"
#include "src/tool/plist/PListItem.h"
#include "src/tool/plist/PListWriter.h"

namespace Vorlith::Tool {

namespace {

void AddString(PListDict& dict, std::u16string key, std::u16string text) {
    // A pair that could not be made is dropped, so a failed allocation leaves the key out instead
    // of failing the whole write.
    if (auto pair = MakeStringPair(std::move(key), std::move(text))) dict.Add(std::move(pair));
}

void AddValue(PListDict& dict, std::u16string key, std::shared_ptr<PListItem> value) {
    if (auto pair = MakePair(std::move(key), std::move(value))) dict.Add(std::move(pair));
}

void AddColour(PListDict& dict, std::u16string key, const ThemeColour& colour) {
    // Unset colours are not written, so reading the file back leaves them unset.
    if (colour.set) AddString(dict, std::move(key), ColourToString(colour));
}

std::u16string FontStyle(const ThemeItem& item) {
    std::u16string style;
    const auto add = [&style](std::u16string_view word) {
        if (!style.empty()) style += u' ';
        style += word;
    };
    // With bold and underline set, the text is "bold underline", which ReadItemStyle splits back
    // by substring search.
    if (item.bold) add(u"bold");
    if (item.italic) add(u"italic");
    if (item.underline) add(u"underline");
    return style;
}

std::shared_ptr<PListDict> ItemElement(const ThemeItem& item) {
    auto style = std::make_shared<PListDict>();
    AddColour(*style, u"background", item.background);
    if (const std::u16string fontStyle = FontStyle(item); !fontStyle.empty())
        AddString(*style, u"fontStyle", fontStyle);
    AddColour(*style, u"foreground", item.foreground);

    auto element = std::make_shared<PListDict>();
    if (!item.name.empty()) AddString(*element, u"name", item.name);
    // The stored text is written rather than the parsed selector, so the file keeps the selector
    // exactly as it was read.
    AddString(*element, u"scope", item.scopeText);
    AddValue(*element, u"settings", style);
    return element;
}

}  // namespace

std::shared_ptr<PListDict> ThemeToPList(const Theme& theme) {
    auto colours = std::make_shared<PListDict>();
    theme.Colours().ForEach([&colours](std::u16string_view key, const ThemeColour& colour) {
        AddColour(*colours, std::u16string(key), colour);
    });
    auto windowElement = std::make_shared<PListDict>();
    AddValue(*windowElement, u"settings", colours);

    auto elements = std::make_shared<PListArray>();
    elements->Add(windowElement);
    for (const ThemeItem& item : theme.Items()) elements->Add(ItemElement(item));

    auto root = std::make_shared<PListDict>();
    if (!theme.Comment().empty()) AddString(*root, u"comment", theme.Comment());
    // Name and uuid are written even when empty; only the comment is left out when empty.
    AddString(*root, u"name", theme.Name());
    AddValue(*root, u"settings", elements);
    AddString(*root, u"uuid", theme.Uuid());
    return root;
}

std::string WriteThemeBytes(const Theme& theme) {
    PListContainer container;
    container.items.push_back(ThemeToPList(theme));
    return WritePListBytes(container);
}

bool WriteTheme(const Theme& theme, const std::filesystem::path& path) {
    PListContainer container;
    container.items.push_back(ThemeToPList(theme));
    return WritePListFile(path, container);
}

}  // namespace Vorlith::Tool
