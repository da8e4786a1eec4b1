#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vorlith::Tool {

class Theme;
struct ThemeItem;

// How one segment is drawn: colours ready to paint (alpha already blended) and
// the font style. `item` is the theme entry that styled it, null when none did.
struct ThemeStyle {
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    const ThemeItem* item = nullptr;

    friend bool operator==(const ThemeStyle&, const ThemeStyle&) = default;
};

// Resolves the style of scope paths against one theme and remembers each answer,
// since drawing asks for every segment of every visible line.
//
//   ThemeStyleResolver styles(theme);
//   const ThemeStyle& style = styles.Resolve(segment.name);
//
// An entry's unset colours fall back to the theme's window-wide ones. A
// translucent window background is blended over black; a translucent entry
// background over the window background; a translucent foreground over the
// background it is drawn on.
class ThemeStyleResolver {
public:
    explicit ThemeStyleResolver(std::shared_ptr<const Theme> theme);

    const Theme* GetTheme() const { return m_theme.get(); }
    // The style of text that no entry styles.
    const ThemeStyle& Default() const { return m_default; }
    // The reference stays valid until the resolver is destroyed.
    const ThemeStyle& Resolve(std::u16string_view path);
    // The same answer, worked out afresh without the cache.
    ThemeStyle ResolveUncached(std::u16string_view path) const;

    std::size_t CachedCount() const { return m_cache.size(); }

private:
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view path) const {
            return std::hash<std::u16string_view>()(path);
        }
    };

    std::shared_ptr<const Theme> m_theme;
    ThemeStyle m_default;
    std::unordered_map<std::u16string, ThemeStyle, PathHash, std::equal_to<>> m_cache;
};

}  // namespace Vorlith::Tool
