/*
 * Turns a scope path into the blended colours and font flags to paint, and caches each answer by
 * its path. The defaults are worked out once in the constructor, and every resolved style starts
 * from them.
 */
#include "src/tool/ThemeStyleResolver.h"

#include "src/tool/Theme.h"

namespace Vorlith::Tool {

ThemeStyleResolver::ThemeStyleResolver(std::shared_ptr<const Theme> theme)
    : m_theme(std::move(theme)) {
    // Without a theme, the default stays all zeros, and ResolveUncached returns it because
    // SearchThemeItem gives null.
    if (!m_theme) return;
    const ThemeWindowColours& colours = m_theme->Colours();
    m_default.background = BlendColour(colours.background, 0);
    m_default.foreground = BlendColour(colours.foreground, m_default.background);
}

ThemeStyle ThemeStyleResolver::ResolveUncached(std::u16string_view path) const {
    ThemeStyle style = m_default;
    const ThemeItem* item = SearchThemeItem(path, m_theme.get());
    if (!item) return style;
    style.item = item;
    if (item->background.set)
        style.background = BlendColour(item->background, m_default.background);
    const ThemeColour& foreground =
        item->foreground.set ? item->foreground : m_theme->Colours().foreground;
    style.foreground = BlendColour(foreground, style.background);
    style.bold = item->bold;
    style.italic = item->italic;
    style.underline = item->underline;
    return style;
}

const ThemeStyle& ThemeStyleResolver::Resolve(std::u16string_view path) {
    // The transparent hash and equal_to<> find a view without allocating, and only a miss copies
    // the path. Unordered_map elements keep their address across rehashing, so earlier references
    // stay valid.
    if (const auto found = m_cache.find(path); found != m_cache.end()) return found->second;
    return m_cache.emplace(std::u16string(path), ResolveUncached(path)).first->second;
}

}  // namespace Vorlith::Tool
