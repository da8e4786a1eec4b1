#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "src/bundle/Bundle.h"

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
class BundleCatalogue {
public:
    BundleCatalogue(std::filesystem::path shippedFolder, std::filesystem::path userFolder);

    // Rebuilds the catalogue from both folders; a missing folder is skipped.
    // False when a folder exists but cannot be listed, or the install file
    // exists but cannot be read.
    bool LoadAllBundles();

    // The first bundle whose name equals `name` ignoring case; null if none,
    // and always null for an empty name.
    std::shared_ptr<Bundle> FindBundleByName(std::u16string_view name) const;

    // Copies each listed bundle's stamp from the install file; a missing file
    // is fine (true) and is never created.
    bool ReadInstallFile();
    // Rewrites the install file from the shipped bundles, only if it exists;
    // the write is atomic, so a failure (false) leaves the old file intact.
    bool WriteInstallFile() const;

    const std::vector<std::shared_ptr<Bundle>>& Bundles() const { return m_bundles; }
    const std::filesystem::path& ShippedFolder() const { return m_shippedFolder; }
    const std::filesystem::path& UserFolder() const { return m_userFolder; }

private:
    bool ScanFolder(const std::filesystem::path& folder, bool userFolder);

    std::filesystem::path m_shippedFolder;
    std::filesystem::path m_userFolder;
    std::vector<std::shared_ptr<Bundle>> m_bundles;
};

// Merges a user bundle into a shipped one: the user's info.plist replaces the
// shipped menu, and each user item replaces the shipped item of its kind with
// the same UUID in place, or is appended.
void MergeUserBundle(Bundle& shipped, const Bundle& user);

// Compares two bundle names as the catalogue does: case-insensitively.
bool BundleNamesEqual(std::u16string_view a, std::u16string_view b);

}  // namespace Vorlith::Bundle
