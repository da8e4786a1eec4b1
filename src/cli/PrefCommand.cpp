/*
 * Adds the pref subcommand. It loads the bundle catalogue and looks up the preference setting that
 * applies to a key at a scope path. LookUp tries the text, list and pairs lookups in that order
 * and returns the first match, so a text setting hides a list or pairs setting with the same key.
 * The result is printed as JSON with the key and scope path echoed back.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "src/bundle/BundleCatalogue.h"
#include "src/bundle/PreferenceLookup.h"
#include "src/cli/CliCatalogue.h"
#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

using namespace Vorlith::Bundle;

struct PrefOptions {
    std::string key;
    std::string scopePath;
    // An empty folder option leaves LoadCatalogue to use the located folder.
    std::string bundles;
    std::string userBundles;
};

std::string Utf8(const std::u16string& text) { return veraz::Utf16ToUtf8(text); }

// The setting the editor would use: a text setting, else a list, else pairs.
nlohmann::json LookUp(const ScopeDB& db, const std::u16string& key, const std::u16string& path) {
    if (const auto item = FindPreferenceItem(db, key, path))
        return {{"kind", "string"},
                {"value", Utf8(item->value)},
                {"scope", Utf8(Tool::ToString(item->scope))}};
    if (const auto item = FindPreferenceArrayItem(db, key, path)) {
        nlohmann::json values = nlohmann::json::array();
        for (const auto& value : item->values) values.push_back(Utf8(value));
        return {{"kind", "list"},
                {"value", std::move(values)},
                {"scope", Utf8(Tool::ToString(item->scope))}};
    }
    if (const auto item = FindPreferencePairsItem(db, key, path)) {
        nlohmann::json pairs = nlohmann::json::array();
        for (const auto& pair : item->pairs)
            pairs.push_back(nlohmann::json::array({Utf8(pair.first), Utf8(pair.second)}));
        return {{"kind", "pairs"},
                {"value", std::move(pairs)},
                {"scope", Utf8(Tool::ToString(item->scope))}};
    }
    // With no match, kind and value are null and no scope field is added.
    return {{"kind", nullptr}, {"value", nullptr}};
}

void RunPref(const PrefOptions& options) {
    const auto catalogue = LoadCatalogue(options.bundles, options.userBundles);
    // The whole SCOPEPATH string, spaces included, is passed as one UTF-16 string to the lookups.
    nlohmann::json result = LookUp(catalogue->ScopeDatabase(), veraz::Utf8ToUtf16(options.key),
                                   veraz::Utf8ToUtf16(options.scopePath));
    // The UTF-8 inputs are echoed as given, so the output records what was asked.
    result["key"] = options.key;
    result["scopePath"] = options.scopePath;
    PrintJson(result);
}

}  // namespace

void AddPrefCommand(CLI::App& app) {
    auto options = std::make_shared<PrefOptions>();
    CLI::App* command = app.add_subcommand(
        "pref",
        "The preference setting that applies to a scope path, as JSON: kind (string, list or "
        "pairs; null when no preference defines the key there), value and the setting's selector");
    command->add_option("KEY", options->key, "Setting name, such as increaseIndentPattern")
        ->required();
    command
        ->add_option("SCOPEPATH", options->scopePath,
                     "Scope names separated by spaces, outermost first")
        ->required();
    command->add_option("--bundles", options->bundles,
                        "Shipped bundle folder (default: the editor's own)");
    command->add_option("--user-bundles", options->userBundles,
                        "User bundle folder, merged into the shipped one (default: the user's)");
    command->callback([options] { RunPref(*options); });
}

}  // namespace Vorlith::Cli
