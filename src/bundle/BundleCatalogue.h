#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "src/bundle/Bundle.h"
#include "src/bundle/ScopeDB.h"
#include "src/bundle/grammar/GrammarList.h"

namespace Vorlith::Bundle {

// The name of the install file kept in the shipped bundle folder.
inline constexpr char kInstallFileName[] = "vorlith.install.xml";

// All loaded bundles, in load order: the shipped folder's, then the user
// folder's that match no shipped bundle. A user bundle whose folder name
// matches a shipped one (ignoring case) is merged into it item by item.
//
//   BundleCatalogue catalogue(paths.bundles, paths.userBundles);
//   if (!catalogue.LoadAllBundles()) ...;
//   for (const auto& bundle : catalogue.Bundles()) ...
//   auto language = catalogue.FindLanguageForFile(u"main.rb");
//
// Loading files every grammar, preference setting and snippet into the
// catalogue's scope database, then links the grammars' includes.
class BundleCatalogue {
public:
    BundleCatalogue(std::filesystem::path shippedFolder, std::filesystem::path userFolder);

    // Rebuilds the catalogue from both folders; a missing folder is skipped.
    // False when a folder exists but cannot be listed, or the install file
    // exists but cannot be read.
    bool LoadAllBundles();
    // Forgets every bundle, grammar and scope database entry (the program ends).
    void Clear();

    // The first bundle whose name equals `name` ignoring case; null if none,
    // and always null for an empty name.
    std::shared_ptr<Bundle> FindBundleByName(std::u16string_view name) const;

    // Copies each listed bundle's stamp from the install file; a missing file
    // is fine (true) and is never created.
    bool ReadInstallFile();
    // Rewrites the install file from the shipped bundles, only if it exists;
    // the write is atomic, so a failure (false) leaves the old file intact.
    bool WriteInstallFile() const;

    // The first grammar, in bundle order and then grammar order, whose scope
    // name is `scopeName`; null if none.
    std::shared_ptr<Language> FindLanguageByScope(std::u16string_view scopeName) const;
    // The first grammar with a file type equal to the file name's extension
    // (case-sensitive); null without a dot or a match.
    std::shared_ptr<Language> FindLanguageForFile(std::u16string_view path) const;

    const std::vector<std::shared_ptr<Bundle>>& Bundles() const { return m_bundles; }
    // Every grammar of the catalogue in bundle order, linked.
    const GrammarList& Grammars() const { return m_grammars; }
    const ScopeDB& ScopeDatabase() const { return m_scopeDB; }
    const std::filesystem::path& ShippedFolder() const { return m_shippedFolder; }
    const std::filesystem::path& UserFolder() const { return m_userFolder; }

private:
    bool ScanFolder(const std::filesystem::path& folder, bool userFolder);
    // Files every item of the loaded bundles into the (emptied) scope database
    // and links the grammars.
    void RegisterItems();

    std::filesystem::path m_shippedFolder;
    std::filesystem::path m_userFolder;
    std::vector<std::shared_ptr<Bundle>> m_bundles;
    GrammarList m_grammars;
    ScopeDB m_scopeDB;
};

// Merges a user bundle into a shipped one: the user's info.plist replaces the
// shipped menu, and each user item replaces the shipped item of its kind with
// the same UUID in place, or is appended.
void MergeUserBundle(Bundle& shipped, const Bundle& user);

// Compares two bundle names as the catalogue does: case-insensitively.
bool BundleNamesEqual(std::u16string_view a, std::u16string_view b);

}  // namespace Vorlith::Bundle
