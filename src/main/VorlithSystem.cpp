/*
 * Brings the program's process-wide services up and down in a fixed order. Start loads the
 * settings record from the store's file and then runs SystemInit. SystemInit opens the "Main"
 * trace scope and checks the regex library and the CP932 converter through the replaceable
 * SystemServices hooks. It then creates the temporary folder and loads histories, shell variables,
 * bundles and themes. Exit writes state back through SaveState only for a system marked started,
 * then SystemTerm releases what SystemInit acquired, and logging ends last.
 */
#include "src/main/VorlithSystem.h"

#include <iconv.h>

#include <clocale>

#include "libkel_app/Ui.h"
#include "libkel_onig/RegexLibrary.h"
#include "src/main/LogSession.h"
#include "src/main/XmlShellVariablesFile.h"
#include "veraz/log/ozLog.h"
#include "veraz/log/ozTraceProfiler.h"

namespace Vorlith::App {
namespace {

// SystemInit opens and SystemTerm closes the trace scope under this one constant, so the two calls
// always name the same scope.
constexpr const char* kMainTrace = "Main";

// New documents default to CP932, so that is the conversion the program cannot do without.
bool SystemConverterAvailable() {
    // A descriptor that opens shows the conversion exists; it is closed at once, since only the
    // check is needed.
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    // iconv_open reports failure as (iconv_t)-1, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

}  // namespace

// Wires the real regex loader and unloader, the CP932 check and the XML shell-variables reader; a
// SystemServices built otherwise may leave any member empty.
SystemServices SystemServices::Standard() {
    SystemServices services;
    services.loadRegexLibrary = libkel_onig::LoadRegexLibrary;
    services.unloadRegexLibrary = libkel_onig::UnloadRegexLibrary;
    services.converterAvailable = SystemConverterAvailable;
    services.shellVariablesFile = std::make_shared<XmlShellVariablesFile>();
    return services;
}

// m_shellVariables is built from m_services and m_bundles from m_paths, so both depend on the
// header declaring those members first, as it does.
VorlithSystem::VorlithSystem(Ui& ui, SystemPaths paths, SystemServices services)
    : m_ui(ui),
      m_paths(std::move(paths)),
      m_services(std::move(services)),
      m_shellVariables(m_services.shellVariablesFile),
      m_bundles(m_paths.bundles, m_paths.userBundles) {}

// Exit guards itself with m_exited, so an earlier explicit Exit makes this call do nothing.
VorlithSystem::~VorlithSystem() { Exit(); }

void VorlithSystem::StartLogging() {
    // A second call keeps the running session instead of reopening the log file.
    if (!m_logging)
        m_logging = std::make_unique<LogSession>(m_paths.logFile, LogSession::TraceRequested());
}

bool VorlithSystem::Start() {
    LoadSettings();
    return SystemInit();
}

void VorlithSystem::LoadSettings() {
    m_store.Load(m_paths.settingsFile);
    m_settings.LoadSettings(m_store);
}

bool VorlithSystem::SystemInit() {
    if (m_mainTraceOpen) return false;          // already up
    std::setlocale(LC_COLLATE, "ja_JP.UTF-8");  // where the locale is missing, byte order stands
    // The scope is opened before any check that can fail, so an early false return still leaves
    // m_mainTraceOpen set and SystemTerm will close it.
    veraz::BeginScope(kMainTrace);
    m_mainTraceOpen = true;
    veraz::TraceScope trace("App.Init");

    // A null loader skips the library check; m_regexLoaded then stays false and SystemTerm calls
    // no unloader.
    if (m_services.loadRegexLibrary) {
        m_regexLoaded = m_services.loadRegexLibrary();
        if (!m_regexLoaded) {
            m_ui.MessageBox(libkel_onig::kRegexLibraryMissingMessage, MessageKind::Error);
            return false;
        }
    }
    // The converter is checked only when a checker is set; the second message shows the exact call
    // that failed.
    if (m_services.converterAvailable && !m_services.converterAvailable()) {
        m_ui.MessageBox(kConverterMissing, MessageKind::Error);
        m_ui.MessageBox(u"iconv_open(\"UTF-16LE\", \"CP932\")", MessageKind::Error);
        return false;
    }

    // A temporary folder that cannot be made is only logged; the start goes on.
    if (!m_paths.CreateTemporaryFolder()) {
        veraz::LogWriteFormat(veraz::kLogErrors, "cannot create a temporary folder in %s",
                              m_paths.temporaryParent.c_str());
    }
    // Histories load from the store and settings that LoadSettings filled, which Start runs before
    // SystemInit.
    m_histories.Load(m_store, m_settings);
    // The key map joins here once it exists.
    m_shellVariables.Load(m_paths);
    // The spelling dictionary and the command file join here once they exist.
    // An unreadable bundle folder costs its bundles, not the start.
    if (!m_bundles.LoadAllBundles()) {
        veraz::LogWriteFormat(veraz::kLogErrors, "bundles: cannot read %s or %s",
                              m_paths.bundles.c_str(), m_paths.userBundles.c_str());
    }
    // The shipped themes load first and the user's are appended after them in the same list.
    m_themes.clear();
    Tool::LoadThemes(m_paths.themes, m_themes);
    Tool::LoadThemes(m_paths.userThemes, m_themes);
    return true;
}

// State is saved while histories and shell variables are still loaded, before SystemTerm clears
// themes and bundles, and logging stops last so errors logged by both steps are still written.
void VorlithSystem::Exit() {
    if (m_exited) return;
    m_exited = true;
    // Only MarkStarted sets Started, so a system whose start failed writes nothing back.
    if (m_state == SystemState::Started) SaveState();
    m_state = SystemState::Exiting;
    SystemTerm();
    m_logging.reset();
}

void VorlithSystem::SystemTerm() {
    // Returns at once unless SystemInit opened the trace scope, so a repeated call or a call
    // without a prior SystemInit does nothing.
    if (!m_mainTraceOpen) return;
    {
        veraz::TraceScope trace("App.Term");
        if (m_regexLoaded && m_services.unloadRegexLibrary) m_services.unloadRegexLibrary();
        m_regexLoaded = false;
        m_themes.clear();
        m_bundles.Clear();
    }
    veraz::EndScope(kMainTrace);
    m_mainTraceOpen = false;
    m_paths.RemoveTemporaryFolder();
}

// Histories and settings go into the store first, so the store's single file write carries them. A
// null shell-variables file counts as saved, since there is nothing to write. False means the
// shell variables or the store file failed.
bool VorlithSystem::SaveState() {
    m_histories.Save(m_store);
    bool saved = m_shellVariables.Save(m_paths) || !m_services.shellVariablesFile;
    m_settings.SaveSettings(m_store);
    if (!m_store.Save()) {
        veraz::LogWriteFormat(veraz::kLogErrors, "cannot write the settings to %s",
                              m_paths.settingsFile.c_str());
        saved = false;
    }
    return saved;
}

}  // namespace Vorlith::App
