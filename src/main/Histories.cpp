/*
 * Loads and saves the four search histories, the recent-project list and the last options of the
 * find, replace, grep and grep-and-replace searches. All of them live in Sys sections of a
 * SettingsStore. Load must follow reading the settings record, because it sizes each list from
 * that record before reading entries. The two free functions pass a file path between instances
 * through the settings file.
 */
#include "src/main/Histories.h"

#include <algorithm>

#include "src/main/Settings.h"
#include "src/main/SettingsStore.h"

namespace Vorlith::App {
namespace {

constexpr const char* kFindParam = "Sys\\FindHistory\\LastFindParam";
constexpr const char* kReplaceParam = "Sys\\FindHistory\\LastReplaceParam";
constexpr const char* kGrepParam = "Sys\\FindHistory\\LastGrepParam";
constexpr const char* kGresregParam = "Sys\\FindHistory\\LastGresregParam";

// A negative size in the settings becomes 0, so the list holds nothing instead of converting to a
// huge size_t.
std::size_t Capacity(std::int32_t setting) {
    return static_cast<std::size_t>(std::max<std::int32_t>(setting, 0));
}

// Missing keys read as false; editable is read only when asked for and otherwise keeps its default
// of false.
SearchOptions LoadOptions(const SettingsStore& store, const char* section, bool withEditable) {
    SearchOptions options;
    options.icase = store.GetBool(section, "Option.icase", false);
    options.word = store.GetBool(section, "Option.word", false);
    options.regexp = store.GetBool(section, "Option.regexp", false);
    if (withEditable) options.editable = store.GetBool(section, "Option.editable", false);
    return options;
}

void SaveOptions(SettingsStore& store, const char* section, const SearchOptions& options,
                 bool withEditable) {
    store.WriteBool(section, "Option.icase", options.icase);
    store.WriteBool(section, "Option.word", options.word);
    store.WriteBool(section, "Option.regexp", options.regexp);
    if (withEditable) store.WriteBool(section, "Option.editable", options.editable);
}

}  // namespace

Histories::Histories()
    : file("Sys\\FindHistory\\FileMRU", "file"),
      text("Sys\\FindHistory\\TextMRU", "text"),
      with("Sys\\FindHistory\\WithMRU", "with"),
      location("Sys\\FindHistory\\LocationMRU", "location"),
      projects("Sys\\Project\\OpenMRU", "project") {}

// The four search lists share findHistoryMRUSize. The capacity is set before Load so that entries
// numbered past it are skipped.
void Histories::Load(const SettingsStore& store, const Settings& settings) {
    for (HistoryList* list : {&file, &text, &with, &location}) {
        list->SetCapacity(Capacity(settings.findHistoryMRUSize));
        list->Load(store);
    }
    projects.SetCapacity(Capacity(settings.openProjectMRUSize));
    projects.Load(store);
    findOptions = LoadOptions(store, kFindParam, false);
    replaceOptions = LoadOptions(store, kReplaceParam, false);
    grepOptions = LoadOptions(store, kGrepParam, false);
    gresregOptions = LoadOptions(store, kGresregParam, true);
}

void Histories::Save(SettingsStore& store) const {
    // Each list replaces its own section, so entries removed since loading do not survive in the
    // store.
    for (const HistoryList* list : {&file, &text, &with, &location, &projects}) list->Save(store);
    SaveOptions(store, kFindParam, findOptions, false);
    SaveOptions(store, kReplaceParam, replaceOptions, false);
    SaveOptions(store, kGrepParam, grepOptions, false);
    SaveOptions(store, kGresregParam, gresregOptions, true);
}

// Returns false if the file cannot be loaded, the value cannot be written, or the save fails; the
// && skips saving after a failed write.
bool StoreOpenFileName(const std::filesystem::path& settingsFile, std::u16string_view path) {
    // Only the one value changes: the rest of the file stays as the running instance left it.
    SettingsStore store;
    if (!store.Load(settingsFile)) return false;
    return store.WriteString(kWorkSection, kOpenFileNameKey, path) && store.Save();
}

std::u16string ReadOpenFileName(const std::filesystem::path& settingsFile) {
    SettingsStore store;
    // The load result is ignored, so a missing or unreadable file yields the empty default.
    store.Load(settingsFile);
    return store.GetString(kWorkSection, kOpenFileNameKey, u"");
}

}  // namespace Vorlith::App
