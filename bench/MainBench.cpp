/*
 * Times reading the settings, and a full start and exit of the system, against a throwaway
 * profile. Profile creates a temporary folder and an environment map that points the home,
 * configuration and temporary locations into it. It also writes a settings file holding default
 * settings and filled histories. Paths hands SystemPaths::Locate a getenv that answers from that
 * map alone and returns null for any other name. Each benchmark builds its own Profile outside its
 * timed loop.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "bench/BenchSize.h"
#include "libkel_app/ScriptedUi.h"
#include "src/main/VorlithSystem.h"

namespace {

namespace fs = std::filesystem;
using namespace Vorlith::App;

// A profile folder whose settings file holds every setting and full histories,
// as after long use.
class Profile {
public:
    Profile() {
        std::string pattern = (fs::temp_directory_path() / "vorlith-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_folder = pattern;
        fs::create_directories(m_folder / "tmp");
        m_env = {{"HOME", m_folder.string()},
                 {"VORLITH_HOME", (m_folder / "user").string()},
                 {"VORLITH_CONFIG", (m_folder / "settings.ini").string()},
                 {"TMPDIR", (m_folder / "tmp").string()}};

        // A default Settings is saved into the store first, and only then are the histories loaded
        // from the store. They are filled and saved back before store.Save.
        SettingsStore store;
        store.Load(Paths().settingsFile);
        Settings().SaveSettings(store);
        Histories histories;
        histories.Load(store, Settings());
        const std::size_t entries = BenchSize(20, 2);
        for (auto* list : {&histories.file, &histories.text, &histories.with, &histories.location,
                           &histories.projects}) {
            for (std::size_t i = 0; i < entries; ++i) {
                // Entry i ends in i % 7 + 1 x's followed by the letter 'a' + i; for example, i = 3
                // gives xxxx then d. The final character keeps every entry of a list distinct.
                list->Add(u"/home/user/projects/検索する文字列/" + std::u16string(i % 7 + 1, u'x') +
                          static_cast<char16_t>(u'a' + i));
            }
        }
        histories.Save(store);
        store.Save();
    }
    ~Profile() {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    SystemPaths Paths() const {
        PathSources sources;
        sources.executable = m_folder / "vorlith";
        // The returned pointers point into m_env's strings, so they stay valid only while this
        // Profile lives.
        sources.getenv = [this](const char* name) -> const char* {
            auto found = m_env.find(name);
            return found == m_env.end() ? nullptr : found->second.c_str();
        };
        return SystemPaths::Locate(sources);
    }

private:
    fs::path m_folder;
    std::map<std::string, std::string> m_env;
};

// The settings file read and understood: store, record and histories.
void BM_LoadSettingsAndHistories(benchmark::State& state) {
    Profile profile;
    const SystemPaths paths = profile.Paths();
    for (auto _ : state) {
        SettingsStore store;
        store.Load(paths.settingsFile);
        Settings settings;
        settings.LoadSettings(store);
        Histories histories;
        histories.Load(store, settings);
        benchmark::DoNotOptimize(histories.text.Entries().data());
    }
}
BENCHMARK(BM_LoadSettingsAndHistories)->Unit(benchmark::kMicrosecond);

// The start-up core as a window-less start runs it, and its shutdown; with
// write-back the settings file is replaced (and synced) at exit.
void BM_StartAndExit(benchmark::State& state) {
    const bool writeBack = state.range(0) != 0;
    Profile profile;
    ScriptedUi ui;
    for (auto _ : state) {
        // A new system is built in each iteration, all on one ScriptedUi. A start-up failure is
        // flagged, but the iteration still calls Exit.
        VorlithSystem system(ui, profile.Paths());
        if (!system.Start()) state.SkipWithError("start-up failed");
        if (writeBack) system.MarkStarted();
        system.Exit();
    }
}
BENCHMARK(BM_StartAndExit)->Arg(0)->Arg(1)->ArgNames({"writeBack"})->Unit(benchmark::kMicrosecond);

}  // namespace
