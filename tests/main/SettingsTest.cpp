/*
 * Tests the Settings key table against a SettingsStore: the defaults an empty store yields and
 * their order, a full save-and-reload round trip, and the stored values LoadSettings rejects. Each
 * test walks SettingKeys(), whose entries hold a pointer-to-member variant that the tests visit to
 * read or change the matching Settings field. String fields go through veraz UTF-16/UTF-8
 * conversion so every value can be compared as a std::string.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "src/main/Settings.h"
#include "src/main/SettingsStore.h"
#include "tests/TempFolder.h"
#include "veraz/Utf.h"

using Vorlith::App::FindSettingKey;
using Vorlith::App::SettingKey;
using Vorlith::App::SettingKeys;
using Vorlith::App::Settings;
using Vorlith::App::SettingsStore;

namespace {

// Renders the Settings field that key names as text, so every key can be checked against one
// expected string whatever its type.
std::string ValueText(const Settings& settings, const SettingKey& key) {
    return std::visit(
        [&](auto field) -> std::string {
            // field is a pointer to a member of Settings; std::visit instantiates the lambda once
            // for each alternative of key.field.
            const auto& value = settings.*field;
            // Only u16string fields need converting; the else branch covers every arithmetic type,
            // so a bool prints as "0" or "1".
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::u16string>) {
                return veraz::Utf16ToUtf8(value);
            } else {
                return std::to_string(value);
            }
        },
        key.field);
}

}  // namespace

// Every key in reading order with its default: an empty store yields exactly these.
TEST(Settings, AnEmptyStoreGivesTheDefaultsInReadingOrder) {
    // The bash path default depends on the machine, so its expected text is computed here rather
    // than written into the table.
    const std::string bash = veraz::Utf16ToUtf8(Settings::DefaultBashPath());
    const std::pair<const char*, std::string> expected[] = {
        {"General.OpenFileMRUSize", "10"},
        {"General.OpenProjectMRUSize", "10"},
        {"General.findHistoryMRUSize", "20"},
        {"Theme.FontFace", "ＭＳ ゴシック"},
        {"Theme.JFontFace", "ＭＳ ゴシック"},
        {"Theme.CtrlFontFace", "ＭＳ ゴシック"},
        {"Theme.FontPoint", "20"},
        {"Theme.JFontPoint", "20"},
        {"Theme.CtrlFontPoint", "9"},
        {"Theme.FontQuality", "2"},
        {"BundleEditor.FontFace", "ＭＳ ゴシック"},
        {"BundleEditor.FontPoint", "9"},
        {"Pane.FontFace", "ＭＳ ゴシック"},
        {"Pane.FontPoint", "9"},
        {"Cygwin.BashPath", bash},
        {"View.TabSize", "4"},
        {"View.SoftTabs", "0"},
        {"View.ShowBookmark", "1"},
        {"View.ShowLineNumber", "1"},
        {"View.ShowFolding", "1"},
        {"View.ShowMarginLine", "1"},
        {"View.FoldingLevel", "3"},
        {"View.MarginColumn", "80"},
        {"View.WrapColumn", "80"},
        {"View.WrapMode", "1"},
        {"View.WheelScroll", "4"},
        {"Doc.Encoding", "2"},
        {"Doc.Eol", "0"},
        {"SpellCompletion.icase", "1"},
        {"SpellCompletion.flags", std::to_string(0x680FFF)},
    };
    // Pins down that default: "/bin/bash" when that file exists, otherwise empty.
    EXPECT_EQ(bash, std::filesystem::exists("/bin/bash") ? "/bin/bash" : "");

    TempFolder folder;
    SettingsStore store;
    // Loading a file that does not exist still succeeds, so LoadSettings sees no stored values and
    // every field keeps its default.
    ASSERT_TRUE(store.Load(folder / "deleted.ini"));
    Settings settings;
    settings.LoadSettings(store);

    // The count is checked first so the indexed loop cannot run past either array.
    ASSERT_EQ(SettingKeys().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_STREQ(SettingKeys()[i].name, expected[i].first);
        EXPECT_EQ(ValueText(settings, SettingKeys()[i]), expected[i].second);
        // FindSettingKey must return the very entry held in SettingKeys(); the lookup after the
        // loop shows that names match case-sensitively.
        EXPECT_EQ(FindSettingKey(expected[i].first), &SettingKeys()[i]);
    }
    EXPECT_EQ(FindSettingKey("View.tabsize"), nullptr);
}

TEST(Settings, EveryKeySurvivesARoundTrip) {
    Settings changed;
    // n is incremented before use, so keys get 1, 2, 3…, and each field gets a distinct value that
    // would expose two swapped fields.
    int n = 0;
    for (const SettingKey& key : SettingKeys()) {
        ++n;
        std::visit(
            [&](auto field) {
                auto& value = changed.*field;
                using T = std::decay_t<decltype(value)>;
                // Bools are flipped because they have only two values; other fields get values
                // from n, e.g. the third key becomes 1003 or u"Face 3".
                if constexpr (std::is_same_v<T, bool>) {
                    value = !value;
                } else if constexpr (std::is_same_v<T, std::u16string>) {
                    value = u"Face " + veraz::Utf8ToUtf16(std::to_string(n));
                } else {
                    value = 1000 + n;
                }
            },
            key.field);
    }
    // Guards the test: if changing every field still compared equal to the defaults, the round
    // trip would prove nothing.
    ASSERT_NE(changed, Settings());

    TempFolder folder;
    SettingsStore store;
    store.Load(folder / "settings.ini");
    changed.SaveSettings(store);
    ASSERT_TRUE(store.Save());
    // Saving writes exactly one entry per key into Settings::kSection.
    EXPECT_EQ(store.Keys(Settings::kSection).size(), SettingKeys().size());

    // A second store reads the file back from disk, so the check covers the saved file rather than
    // the first store's memory.
    SettingsStore reread;
    reread.Load(folder / "settings.ini");
    Settings loaded;
    loaded.LoadSettings(reread);
    EXPECT_EQ(loaded, changed);
}

// Each write exercises one rejection rule; a value LoadSettings refuses leaves the default in
// memory.
TEST(Settings, StringsThatDoNotFitOrAreEmptyKeepTheValueInMemory) {
    // A 31-character face is accepted while a 32-character one is not, so face31 is the longest
    // face name that fits.
    const std::u16string face31(31, u'字');
    SettingsStore store;
    store.WriteString("Settings", "Cygwin.BashPath", u"");
    store.WriteString("Settings", "Theme.FontFace", std::u16string(32, u'x'));
    store.WriteString("Settings", "Theme.JFontFace", face31);
    store.WriteString("Settings", "Pane.FontFace", u"Noto Sans Mono CJK JP");
    store.WriteString("Settings", "View.TabSize", u"8");  // a string where an integer belongs
    store.WriteInt("Settings", "View.SoftTabs", 2);       // only 1 is true
    store.WriteInt("Settings", "View.ShowFolding", 0);

    Settings settings;
    settings.LoadSettings(store);
    // An empty string is refused for the bash path, which keeps the machine's default.
    EXPECT_EQ(settings.bashPath, Settings::DefaultBashPath());
    EXPECT_EQ(settings.fontFace, Settings::kDefaultFace);
    EXPECT_EQ(settings.jFontFace, face31);
    EXPECT_EQ(settings.paneFontFace, u"Noto Sans Mono CJK JP");
    // The string "8" is not read as an integer, so tabSize keeps its default of 4.
    EXPECT_EQ(settings.tabSize, 4);
    EXPECT_FALSE(settings.softTabs);
    EXPECT_FALSE(settings.showFolding);

    const SettingKey* bash = FindSettingKey("Cygwin.BashPath");
    // Fits applies the per-key length limit: 259 UTF-16 units pass for the bash path and 260 fail.
    EXPECT_TRUE(bash->Fits(std::u16string(259, u'a')));
    EXPECT_FALSE(bash->Fits(std::u16string(260, u'a')));
}
