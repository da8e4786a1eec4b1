/*
 * Keeps one table that pairs each persisted key name with a pointer to its member of Settings and,
 * for strings, a capacity. LoadSettings and SaveSettings walk that table and use std::visit to
 * pick the store call that matches the member's type, so a new setting needs only a field and a
 * table row. SettingKeys and FindSettingKey expose the same table, so lookups by name follow the
 * same order and names.
 */
#include "src/main/Settings.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "src/main/SettingsStore.h"
#include "veraz/log/ozLog.h"

namespace Vorlith::App {
namespace {

// A string row must give a capacity. Without one it stays 0, Fits tests size < 0, and every
// non-empty text for that key would be refused on load.
constexpr std::size_t kFace = Settings::kFaceNameCapacity;

// The record's keys in reading order: within "Theme" the faces come before the points.
const std::array<SettingKey, 30> kKeys{{
    {"General.OpenFileMRUSize", &Settings::openFileMRUSize},
    {"General.OpenProjectMRUSize", &Settings::openProjectMRUSize},
    {"General.findHistoryMRUSize", &Settings::findHistoryMRUSize},
    {"Theme.FontFace", &Settings::fontFace, kFace},
    {"Theme.JFontFace", &Settings::jFontFace, kFace},
    {"Theme.CtrlFontFace", &Settings::ctrlFontFace, kFace},
    {"Theme.FontPoint", &Settings::fontPoint},
    {"Theme.JFontPoint", &Settings::jFontPoint},
    {"Theme.CtrlFontPoint", &Settings::ctrlFontPoint},
    {"Theme.FontQuality", &Settings::fontQuality},
    {"BundleEditor.FontFace", &Settings::bundleEditorFontFace, kFace},
    {"BundleEditor.FontPoint", &Settings::bundleEditorFontPoint},
    {"Pane.FontFace", &Settings::paneFontFace, kFace},
    {"Pane.FontPoint", &Settings::paneFontPoint},
    {"Cygwin.BashPath", &Settings::bashPath, Settings::kPathCapacity},
    {"View.TabSize", &Settings::tabSize},
    {"View.SoftTabs", &Settings::softTabs},
    {"View.ShowBookmark", &Settings::showBookmark},
    {"View.ShowLineNumber", &Settings::showLineNumber},
    {"View.ShowFolding", &Settings::showFolding},
    {"View.ShowMarginLine", &Settings::showMarginLine},
    {"View.FoldingLevel", &Settings::foldingLevel},
    {"View.MarginColumn", &Settings::marginColumn},
    {"View.WrapColumn", &Settings::wrapColumn},
    {"View.WrapMode", &Settings::wrapMode},
    {"View.WheelScroll", &Settings::wheelScroll},
    {"Doc.Encoding", &Settings::docEncoding},
    {"Doc.Eol", &Settings::docEol},
    {"SpellCompletion.icase", &Settings::spellCompletionIcase},
    {"SpellCompletion.flags", &Settings::spellCompletionFlags},
}};

// Merges the lambdas into one visitor, so each variant alternative calls the lambda whose
// parameter is that member-pointer type. No deduction guide is declared, so this relies on C++20
// aggregate deduction.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

}  // namespace

// bashPath is the only field whose default needs a disk check, so every Settings construction
// looks at the filesystem once.
Settings::Settings() : bashPath(DefaultBashPath()) {}

std::u16string Settings::DefaultBashPath() {
    // The error_code overload makes a missing or unreadable /bin/bash give an empty default
    // instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file("/bin/bash", ec) ? u"/bin/bash" : u"";
}

void Settings::LoadSettings(const SettingsStore& store) {
    for (const SettingKey& key : kKeys) {
        std::visit(Overloaded{
                       [&](std::int32_t Settings::*field) {
                           // The current value is passed as the default, so a key that is absent
                           // or not an integer leaves the field as it was.
                           this->*field = store.GetInt(kSection, key.name, this->*field);
                       },
                       [&](bool Settings::*field) {
                           // A stored integer other than 1, such as 2, reads as false rather than
                           // keeping the current value.
                           this->*field = store.GetBool(kSection, key.name, this->*field);
                       },
                       [&](std::u16string Settings::*field) {
                           // Asking with an empty default makes "absent" and "stored empty" look
                           // the same. Both keep the current value, so a saved empty bashPath does
                           // not clear "/bin/bash" on a machine that has it.
                           std::u16string text = store.GetString(kSection, key.name, u"");
                           if (text.empty()) return;
                           // Fits needs size < capacity. A face name may have at most 31 units,
                           // and one of 32 is logged and skipped.
                           if (!key.Fits(text)) {
                               veraz::LogWriteFormat(veraz::kLogErrors,
                                                     "settings: %s is too long, ignored", key.name);
                               return;
                           }
                           this->*field = std::move(text);
                       },
                   },
                   key.field);
    }
}

// Every key is written, defaults included, into the single section "Settings" with dotted names.
// The boolean results of the Write calls are not checked.
void Settings::SaveSettings(SettingsStore& store) const {
    for (const SettingKey& key : kKeys) {
        std::visit(
            Overloaded{
                [&](std::int32_t Settings::*field) {
                    store.WriteInt(kSection, key.name, this->*field);
                },
                [&](bool Settings::*field) { store.WriteBool(kSection, key.name, this->*field); },
                [&](std::u16string Settings::*field) {
                    store.WriteString(kSection, key.name, this->*field);
                },
            },
            key.field);
    }
}

// The span views the static table, so it stays valid for the life of the program.
std::span<const SettingKey> SettingKeys() { return kKeys; }

const SettingKey* FindSettingKey(std::string_view name) {
    for (const SettingKey& key : kKeys) {
        // The comparison is exact and case-sensitive, so "General.FindHistoryMRUSize" is not
        // found; the table spells it "General.findHistoryMRUSize".
        if (name == key.name) return &key;
    }
    return nullptr;
}

}  // namespace Vorlith::App
