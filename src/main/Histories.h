#pragma once

#include <filesystem>
#include <string>

#include "src/main/HistoryList.h"

namespace Vorlith::App {

class SettingsStore;
struct Settings;

// The last options of one kind of search. "Option.editable" exists for the
// grep-and-replace options only.
struct SearchOptions {
    bool icase = false;
    bool word = false;
    bool regexp = false;
    bool editable = false;

    bool operator==(const SearchOptions&) const = default;
};

// Everything below "Sys" in the settings store: the four search histories, the
// recent projects and the last options of each search, sized from the settings
// record. VorlithSystem owns the program's one instance.
//
//   Histories histories;
//   histories.Load(store, settings);
//   histories.text.Add(u"needle");
//   histories.Save(store);
class Histories {
public:
    Histories();

    HistoryList file;      // file-name patterns
    HistoryList text;      // search texts
    HistoryList with;      // replacement texts
    HistoryList location;  // folders searched
    HistoryList projects;  // recent projects
    SearchOptions findOptions;
    SearchOptions replaceOptions;
    SearchOptions grepOptions;
    SearchOptions gresregOptions;

    // Sets the capacities from the record, then reads the lists and options.
    void Load(const SettingsStore& store, const Settings& settings);
    void Save(SettingsStore& store) const;
};

// The hand-over of a file to the instance already running: the second instance
// stores the path in the settings file, the first reads it back from there.
inline constexpr const char* kWorkSection = "Sys\\Work";
inline constexpr const char* kOpenFileNameKey = "OpenFileName";
bool StoreOpenFileName(const std::filesystem::path& settingsFile, std::u16string_view path);
std::u16string ReadOpenFileName(const std::filesystem::path& settingsFile);

}  // namespace Vorlith::App
