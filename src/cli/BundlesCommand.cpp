/*
 * Registers the "bundles" subcommand, which loads the bundle catalogue from the given folders and
 * prints every bundle's name, flags and item counts as one JSON object. With --items it also
 * prints each language, preference, snippet and command. The options are held in a shared_ptr that
 * the callback captures, because CLI11 writes into the fields while parsing and runs the callback
 * after AddBundlesCommand has returned.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "src/bundle/BundleCatalogue.h"
#include "src/cli/CliCatalogue.h"
#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

using namespace Vorlith::Bundle;

struct BundlesOptions {
    std::string bundles;
    std::string userBundles;
    bool items = false;
};

nlohmann::json KeyJson(const KeyEquivalent& key) {
    // A key with every field empty prints as JSON null; one with valid false but a nonzero key or
    // modifiers field is still printed in full.
    if (!key.valid && key.key == 0 && key.modifiers == 0) return nullptr;  // none given
    return {{"key", key.key}, {"modifiers", key.modifiers}, {"valid", key.valid}};
}

nlohmann::json ItemJson(const char* kind, const BundleItem& item,
                        const Tool::ScopeSelector& scope) {
    // The scope is printed as Tool::ToString renders the parsed selector, not as written, so
    // "(a|b)" appears as "( a |b )".
    return {{"kind", kind},
            {"name", veraz::Utf16ToUtf8(item.name)},
            {"scope", veraz::Utf16ToUtf8(Tool::ToString(scope))},
            {"uuid", veraz::Utf16ToUtf8(item.uuid)},
            {"file", item.filePath.string()}};
}

nlohmann::json ItemsJson(const Bundle::Bundle& bundle) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& language : bundle.languages) {
        // A language has no selector, so an empty one is passed and "scope" is then replaced by
        // the grammar's scope name.
        nlohmann::json item = ItemJson("language", *language, {});
        item["scope"] = veraz::Utf16ToUtf8(language->scopeName);
        // An empty key string becomes null without being parsed.
        item["keyEquivalent"] = language->keyEquivalent.empty()
                                    ? nlohmann::json(nullptr)
                                    : KeyJson(ParseKeyEquivalent(language->keyEquivalent));
        items.push_back(std::move(item));
    }
    for (const auto& preference : bundle.preferences)
        items.push_back(ItemJson("preference", *preference, preference->scope));
    for (const auto& snippet : bundle.snippets) {
        nlohmann::json item = ItemJson("snippet", *snippet, snippet->scope);
        item["tabTrigger"] = veraz::Utf16ToUtf8(snippet->tabTrigger);
        item["keyEquivalent"] = KeyJson(snippet->keyEquivalent);
        items.push_back(std::move(item));
    }
    for (const auto& command : bundle.commands) {
        nlohmann::json item = ItemJson("command", *command, command->scope);
        item["keyEquivalent"] = KeyJson(command->keyEquivalent);
        items.push_back(std::move(item));
    }
    return items;
}

void RunBundles(const BundlesOptions& options) {
    const auto catalogue = LoadCatalogue(options.bundles, options.userBundles);
    nlohmann::json bundles = nlohmann::json::array();
    for (const auto& bundle : catalogue->Bundles()) {
        // The display name is the main menu's name when the bundle has a main menu, and otherwise
        // the bundle's own name.
        nlohmann::json entry = {
            {"name", veraz::Utf16ToUtf8(bundle->name)},
            {"displayName",
             veraz::Utf16ToUtf8(bundle->mainMenu ? bundle->mainMenu->name : bundle->name)},
            {"path", bundle->path.string()},
            {"shipped", bundle->shipped},
            {"userModified", bundle->userModified},
            {"modified", veraz::Utf16ToUtf8(bundle->modified)},
            {"counts",
             {{"languages", bundle->languages.size()},
              {"preferences", bundle->preferences.size()},
              {"snippets", bundle->snippets.size()},
              {"commands", bundle->commands.size()}}},
        };
        // Without --items the entry holds only the counts.
        if (options.items) entry["items"] = ItemsJson(*bundle);
        bundles.push_back(std::move(entry));
    }
    // All bundles are printed at once as {"bundles": [...]}, after the whole catalogue has been
    // walked.
    PrintJson({{"bundles", std::move(bundles)}});
}

}  // namespace

void AddBundlesCommand(CLI::App& app) {
    // This is shared with the callback below, so the fields CLI11 fills outlive this function.
    auto options = std::make_shared<BundlesOptions>();
    CLI::App* command = app.add_subcommand(
        "bundles", "The bundle catalogue as JSON: bundles, flags and item counts");
    command->add_option("--bundles", options->bundles,
                        "Shipped bundle folder (default: the editor's own)");
    command->add_option("--user-bundles", options->userBundles,
                        "User bundle folder, merged into the shipped one (default: the user's)");
    command->add_flag("--items", options->items,
                      "List every item: kind, name, scope, tab trigger, key, uuid and file");
    // The lambda captures the pointer by value, which keeps the options alive for as long as the
    // command exists.
    command->callback([options] { RunBundles(*options); });
}

}  // namespace Vorlith::Cli
