#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "src/bundle/Command.h"
#include "src/bundle/Menu.h"
#include "src/bundle/Preference.h"
#include "src/bundle/Snippet.h"
#include "src/bundle/grammar/Language.h"

namespace Vorlith::Bundle {

// One bundle folder: its grammars, preferences, snippets and commands, each
// from a property-list file of its own, and the description of its info.plist.
// The catalogue owns bundles; items point back at theirs weakly.
//
//   std::shared_ptr<Bundle> bundle = LoadBundle("/data/Bundles/Ruby.tmbundle");
//   for (const auto& snippet : bundle->snippets) ...
class Bundle {
public:
    std::u16string name;  // the folder name without ".tmbundle": the key of merging and installing
    std::filesystem::path path;
    std::u16string modified;    // the stamp it was installed under; empty if none
    bool shipped = true;        // false for a user bundle that matched no shipped one
    bool userModified = false;  // it came from the user folder, or a user bundle was merged in
    std::vector<std::shared_ptr<Language>> languages;
    std::vector<std::shared_ptr<Preference>> preferences;
    std::vector<std::shared_ptr<Snippet>> snippets;
    std::vector<std::shared_ptr<Command>> commands;
    std::shared_ptr<Menu> mainMenu;  // null without an info.plist
};

// The folder names inside a bundle that hold items (exact spelling).
inline constexpr char kSyntaxesFolder[] = "Syntaxes";
inline constexpr char kPreferencesFolder[] = "Preferences";
inline constexpr char kCommandsFolder[] = "Commands";
inline constexpr char kSnippetsFolder[] = "Snippets";

// Whether a file in an item folder is read as an item: its name contains
// ".plist" or the folder's own suffix (".tmCommand" for "Commands", ...).
bool IsItemFileName(const std::string& fileName, const std::string& itemSuffix);

// Loads a bundle folder; a folder whose path holds no ".tmbundle" loads with
// an empty name. Files that are not property lists give no item. Never null
// for a folder that can be listed; null otherwise.
std::shared_ptr<Bundle> LoadBundle(const std::filesystem::path& folderPath);

// The bundle folders that tools were pointed at: each folder is a bundle when
// its path holds ".tmbundle", else a folder of bundles, taken in name order so
// that reports and choices are stable.
std::vector<std::filesystem::path> ListBundleFolders(
    const std::vector<std::filesystem::path>& folders);

}  // namespace Vorlith::Bundle
