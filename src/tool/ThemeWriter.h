#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Vorlith::Tool {

class PListDict;
class Theme;

// A theme as a property list in the key order of theme files: "comment" (when
// there is one), "name", "settings" with the unscoped element of window-wide
// colours first and then one element per entry ("name", "scope", "settings"),
// and "uuid". Only colours the theme sets are written; an entry's "fontStyle"
// names its flags and is left out when none is set.
std::shared_ptr<PListDict> ThemeToPList(const Theme& theme);

// The whole file, as WriteTheme would store it.
std::string WriteThemeBytes(const Theme& theme);
// Replaces the file at `path` atomically; false, with the old file intact, on failure.
bool WriteTheme(const Theme& theme, const std::filesystem::path& path);

}  // namespace Vorlith::Tool
