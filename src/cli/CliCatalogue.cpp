/*
 * Builds a bundle catalogue from the folders given as options. For each empty option it falls back
 * to the shipped or user bundle folder located for this process, then loads the bundles before
 * returning the catalogue.
 */
#include "src/cli/CliCatalogue.h"

#include <filesystem>

#include "src/cli/CliOutput.h"
#include "src/main/SystemPaths.h"

namespace Vorlith::Cli {

std::unique_ptr<Bundle::BundleCatalogue> LoadCatalogue(const std::string& shippedFolder,
                                                       const std::string& userFolder) {
    const App::SystemPaths paths = App::SystemPaths::Locate(App::PathSources::ThisProcess());
    const auto chosen = [](const std::string& option, const std::filesystem::path& fallback) {
        // Each folder falls back on its own, so a shipped folder can be given while the user
        // folder still comes from the located paths.
        return option.empty() ? fallback : std::filesystem::path(option);
    };
    auto catalogue = std::make_unique<Bundle::BundleCatalogue>(
        chosen(shippedFolder, paths.bundles), chosen(userFolder, paths.userBundles));
    // The message names the folders actually used, fallbacks included.
    if (!catalogue->LoadAllBundles())
        throw Failure("cannot read the bundle folders " + catalogue->ShippedFolder().string() +
                      " and " + catalogue->UserFolder().string());
    return catalogue;
}

}  // namespace Vorlith::Cli
