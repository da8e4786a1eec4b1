/*
 * Implements the settings subcommand. It locates the settings file and loads it into a
 * SettingsStore and a Settings record. It then changes one key (--set KEY=VALUE), shows one
 * (--get), or prints every key as one JSON object per line. Each SettingKey holds a member pointer
 * in a variant, and std::visit with Overloaded picks the integer, boolean or string branch. After
 * a change the store is saved and the record is rebuilt from it.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <variant>

#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "src/main/Settings.h"
#include "src/main/SettingsStore.h"
#include "src/main/SystemPaths.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

using App::SettingKey;
using App::Settings;
using App::SettingsStore;

struct SettingsOptions {
    std::string get;
    std::string set;
};

// Merges the given lambdas into one visitor that exposes every lambda's call operator, for
// std::visit over a key's field.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// The final return is reached only for a SettingType value outside the three cases.
const char* TypeName(const SettingKey& key) {
    switch (key.Type()) {
        case App::SettingType::Integer:
            return "integer";
        case App::SettingType::Boolean:
            return "boolean";
        case App::SettingType::String:
            return "string";
    }
    return "";
}

// The member pointer active in key.field decides the JSON type; strings are converted from UTF-16
// to UTF-8.
nlohmann::json Value(const Settings& settings, const SettingKey& key) {
    return std::visit(Overloaded{
                          [&](std::int32_t Settings::*f) { return nlohmann::json(settings.*f); },
                          [&](bool Settings::*f) { return nlohmann::json(settings.*f); },
                          [&](std::u16string Settings::*f) {
                              return nlohmann::json(veraz::Utf16ToUtf8(settings.*f));
                          },
                      },
                      key.field);
}

// "default" compares the value with that of a default-constructed record, and "stored" tells
// whether the key exists in Settings::kSection; the two are independent, since a stored value may
// equal the default.
nlohmann::json Describe(const Settings& settings, const SettingsStore& store,
                        const SettingKey& key) {
    // Built on the first call and reused for every key after that.
    static const Settings defaults;
    nlohmann::json value = Value(settings, key);
    return {{"key", key.name},
            {"type", TypeName(key)},
            {"value", value},
            {"default", value == Value(defaults, key)},
            {"stored", store.Contains(Settings::kSection, key.name)}};
}

const SettingKey& KeyNamed(const std::string& name) {
    const SettingKey* key = App::FindSettingKey(name);
    if (!key) throw Failure("unknown setting: " + name);
    return *key;
}

// The parsing itself is left to SettingsStore::ParseInteger; any text it rejects becomes a message
// naming the key.
std::int32_t ParseInteger(const std::string& text, const std::string& name) {
    auto value = SettingsStore::ParseInteger(text);
    if (!value) throw Failure(name + " takes a 32-bit integer, not \"" + text + "\"");
    return *value;
}

// Only the exact texts true, false, 1 and 0 are accepted, with case significant.
bool ParseBoolean(const std::string& text, const std::string& name) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw Failure(name + " takes true or false, not \"" + text + "\"");
}

void RunSettings(const SettingsOptions& options) {
    const auto paths = App::SystemPaths::Locate(App::PathSources::ThisProcess());
    SettingsStore store;
    // readable only blocks --set, so --get and the full listing still run when the file cannot be
    // read.
    const bool readable = store.Load(paths.settingsFile);
    Settings settings;
    settings.LoadSettings(store);

    if (!options.set.empty()) {
        // The first '=' splits the pair, so a value may itself contain '=', e.g. "a=b=c" gives key
        // "a" and value "b=c".
        auto equals = options.set.find('=');
        if (equals == std::string::npos) throw Failure("--set takes KEY=VALUE");
        const std::string name = options.set.substr(0, equals);
        const std::string text = options.set.substr(equals + 1);
        const SettingKey& key = KeyNamed(name);
        // Checked after the key lookup, so an unknown key is reported before an unreadable file.
        if (!readable) throw Failure("cannot read " + paths.settingsFile.string());
        std::visit(Overloaded{
                       [&](std::int32_t Settings::*f) {
                           settings.*f = ParseInteger(text, name);
                           store.WriteInt(Settings::kSection, key.name, settings.*f);
                       },
                       [&](bool Settings::*f) {
                           settings.*f = ParseBoolean(text, name);
                           store.WriteBool(Settings::kSection, key.name, settings.*f);
                       },
                       [&](std::u16string Settings::*) {
                           // An empty text is stored as such: it brings back the default.
                           std::u16string value = veraz::Utf8ToUtf16(text);
                           // Fits checks the text against key.capacity, and the message states
                           // capacity - 1 as the limit in UTF-16 units.
                           if (!key.Fits(value)) {
                               throw Failure(name + " holds at most " +
                                             std::to_string(key.capacity - 1) + " UTF-16 units");
                           }
                           // Unlike the other two branches, this one leaves the record untouched;
                           // the record is reloaded from the store below.
                           store.WriteString(Settings::kSection, key.name, value);
                       },
                   },
                   key.field);
        if (!store.Save()) throw Failure("cannot write " + paths.settingsFile.string());
        // Starting from a fresh record before loading makes the printed value come from the saved
        // store alone.
        settings = Settings();
        settings.LoadSettings(store);
        PrintJson(Describe(settings, store, key));
        return;
    }
    if (!options.get.empty()) {
        PrintJson(Describe(settings, store, KeyNamed(options.get)));
        return;
    }
    for (const SettingKey& key : App::SettingKeys()) PrintJson(Describe(settings, store, key));
}

}  // namespace

void AddSettingsCommand(CLI::App& app) {
    auto options = std::make_shared<SettingsOptions>();
    CLI::App* command = app.add_subcommand(
        "settings", "Show every setting with its value (one JSON object per line), or change one");
    auto* get = command->add_option("--get", options->get, "Show one setting");
    auto* set = command->add_option("--set", options->set, "Change one setting: KEY=VALUE");
    // --get and --set cannot be given together; with neither, every setting is listed.
    get->excludes(set);
    command->callback([options] { RunSettings(*options); });
}

}  // namespace Vorlith::Cli
