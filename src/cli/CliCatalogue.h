#pragma once

#include <memory>
#include <string>

#include "src/bundle/BundleCatalogue.h"

namespace Vorlith::Cli {

// The bundle catalogue as the editor would load it, from the given folders or,
// where an option is empty, the editor's own shipped and user folders.
// Throws Failure when a folder cannot be read.
std::unique_ptr<Bundle::BundleCatalogue> LoadCatalogue(const std::string& shippedFolder,
                                                       const std::string& userFolder);

}  // namespace Vorlith::Cli
