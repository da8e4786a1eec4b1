#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "src/bundle/BundleCatalogue.h"
#include "src/tool/Theme.h"
#include "src/main/Histories.h"
#include "src/main/Settings.h"
#include "src/main/SettingsStore.h"
#include "src/main/ShellVariables.h"
#include "src/main/SystemPaths.h"

namespace Vorlith::App {

class LogSession;
class Ui;

// The libraries and readers start-up depends on, replaceable so that tests can
// make any of them fail.
struct SystemServices {
    // Loads the regular-expression library; null when there is nothing to load.
    std::function<bool()> loadRegexLibrary;
    std::function<void()> unloadRegexLibrary;
    // Whether the character-set converter can convert between CP932 and UTF-16LE.
    std::function<bool()> converterAvailable;
    // Reads and writes "Vorlith.shellvariables.xml"; null leaves the list empty.
    std::shared_ptr<ShellVariablesFile> shellVariablesFile;

    // The program's own services.
    static SystemServices Standard();
};

// Encoding and line end forced on the next file opened; every open resets them.
struct OpenOverrides {
    static constexpr std::uint32_t kDetectEncoding = 0;
    static constexpr std::uint32_t kLineEndNotGiven = 3;
    std::uint32_t encoding = kDetectEncoding;
    std::uint32_t lineEnd = kLineEndNotGiven;

    void Reset() { *this = OpenOverrides(); }
};

enum class SystemState { Starting, Started, Exiting };

// The program's process-wide state from start-up to shutdown: the settings
// store and record, data folders, histories and shell variables, and the
// libraries they need. The window layer calls, in order:
//
//   VorlithSystem system(ui, SystemPaths::Locate(PathSources::ThisProcess()));
//   system.StartLogging();
//   if (!system.Start()) return false;   // settings record, then SystemInit
//   ... main window ...
//   system.MarkStarted();
//   ...
//   system.Exit();                       // writes back only when started, then SystemTerm
//
// Only a system marked started writes its settings, histories and shell
// variables back, so an instance that failed on the way changes nothing.
class VorlithSystem {
public:
    VorlithSystem(Ui& ui, SystemPaths paths, SystemServices services = SystemServices::Standard());
    // Runs Exit() when it has not run.
    ~VorlithSystem();
    VorlithSystem(const VorlithSystem&) = delete;
    VorlithSystem& operator=(const VorlithSystem&) = delete;

    // Opens the log file (and the trace profiler when VORLITH_TRACE=1) until Exit().
    void StartLogging();
    // LoadSettings(), then SystemInit(); false ends the program.
    bool Start();
    // Libraries, folders, histories and data files; false after telling the user why.
    bool SystemInit();
    void MarkStarted() { m_state = SystemState::Started; }
    // Writes everything back when started, then SystemTerm() and the end of logging.
    void Exit();
    // Releases the libraries and deletes the per-run temporary folder.
    void SystemTerm();

    void LoadSettings();
    // Histories, options, shell variables and the settings record, then the store's file.
    bool SaveState();

    SystemState State() const { return m_state; }
    Ui& GetUi() { return m_ui; }
    const SystemPaths& Paths() const { return m_paths; }
    SettingsStore& Store() { return m_store; }
    Settings& GetSettings() { return m_settings; }
    Histories& GetHistories() { return m_histories; }
    ShellVariables& GetShellVariables() { return m_shellVariables; }
    // Loaded by SystemInit from the shipped and the user bundle folders.
    Bundle::BundleCatalogue& Bundles() { return m_bundles; }
    // Loaded by SystemInit: the program's themes, then the user's; released by SystemTerm.
    const std::vector<std::shared_ptr<Tool::Theme>>& Themes() const { return m_themes; }
    OpenOverrides& Overrides() { return m_overrides; }
    bool RegexLibraryLoaded() const { return m_regexLoaded; }

    // What the user is told when the converter is missing (the regex library's
    // message comes with the library).
    static constexpr std::u16string_view kConverterMissing = u"iconv.dll が見つかりません。";

private:
    Ui& m_ui;
    SystemPaths m_paths;
    SystemServices m_services;
    SystemState m_state = SystemState::Starting;
    std::unique_ptr<LogSession> m_logging;
    SettingsStore m_store;
    Settings m_settings;
    Histories m_histories;
    ShellVariables m_shellVariables;
    Bundle::BundleCatalogue m_bundles;
    std::vector<std::shared_ptr<Tool::Theme>> m_themes;
    OpenOverrides m_overrides;
    bool m_regexLoaded = false;
    bool m_mainTraceOpen = false;  // SystemInit opened "Main"; SystemTerm closes it
    bool m_exited = false;
};

}  // namespace Vorlith::App
