#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Vorlith::App {

class SettingsStore;

// The settings record: one value per key of section "Settings", each holding
// its default until LoadSettings reads the store. The one instance of the
// program is owned by VorlithSystem.
//
//   Settings settings;
//   settings.LoadSettings(store);
//   int columns = settings.tabSize;
//   settings.SaveSettings(store);
struct Settings {
    static constexpr const char* kSection = "Settings";
    // Capacities in UTF-16 units, the terminator included: longer texts are not taken.
    static constexpr std::size_t kFaceNameCapacity = 32;
    static constexpr std::size_t kPathCapacity = 260;

    Settings();

    std::int32_t openFileMRUSize = 10;
    std::int32_t openProjectMRUSize = 10;
    std::int32_t findHistoryMRUSize = 20;
    std::u16string fontFace{kDefaultFace};
    std::int32_t fontPoint = 20;
    std::u16string jFontFace{kDefaultFace};
    std::int32_t jFontPoint = 20;
    std::u16string ctrlFontFace{kDefaultFace};
    std::int32_t ctrlFontPoint = 9;
    std::int32_t fontQuality = 2;
    std::u16string bundleEditorFontFace{kDefaultFace};
    std::int32_t bundleEditorFontPoint = 9;
    std::u16string paneFontFace{kDefaultFace};
    std::int32_t paneFontPoint = 9;
    std::u16string bashPath;  // DefaultBashPath()
    std::int32_t tabSize = 4;
    bool softTabs = false;
    bool showBookmark = true;
    bool showLineNumber = true;
    bool showFolding = true;
    bool showMarginLine = true;
    std::int32_t foldingLevel = 3;
    std::int32_t marginColumn = 80;
    std::int32_t wrapColumn = 80;
    std::int32_t wrapMode = 1;
    std::int32_t wheelScroll = 4;
    std::int32_t docEncoding = 2;  // CP932
    std::int32_t docEol = 0;       // CRLF
    bool spellCompletionIcase = true;
    std::int32_t spellCompletionFlags = 0x680FFF;

    // Reads every key in the order of SettingKeys(); absent keys, values of the
    // wrong type, empty strings and strings past their capacity keep the value in memory.
    void LoadSettings(const SettingsStore& store);
    // Writes every key in the same order.
    void SaveSettings(SettingsStore& store) const;

    bool operator==(const Settings&) const = default;

    // "/bin/bash" when that file exists, else empty.
    static std::u16string DefaultBashPath();

    static constexpr std::u16string_view kDefaultFace = u"ＭＳ ゴシック";
};

enum class SettingType { Integer, Boolean, String };

// One persisted key: its name, where it lives in the record, and for strings the capacity.
struct SettingKey {
    const char* name;
    std::variant<std::int32_t Settings::*, bool Settings::*, std::u16string Settings::*> field;
    std::size_t capacity = 0;  // strings only, in UTF-16 units with the terminator

    SettingType Type() const { return static_cast<SettingType>(field.index()); }
    // Whether a string of this many units fits the key's buffer.
    bool Fits(std::u16string_view text) const { return text.size() < capacity; }
};

// Every key of section "Settings" in the order it is read and written.
std::span<const SettingKey> SettingKeys();
// Null when `name` is not a key of the record.
const SettingKey* FindSettingKey(std::string_view name);

}  // namespace Vorlith::App
