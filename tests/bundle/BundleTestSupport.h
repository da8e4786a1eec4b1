/*
 * Shared helpers for bundle tests: locating the fixture bundles, and turning a file or an inline
 * fragment of dictionary keys into its root PListDict.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "src/tool/plist/PListItem.h"
#include "src/tool/plist/PListLoader.h"

// The real bundles that tests read in place.
inline std::filesystem::path FixtureBundles() {
    // VORLITH_FIXTURES_DIR comes from the build, since nothing here defines it.
    return std::filesystem::path(VORLITH_FIXTURES_DIR) / "bundles";
}

// A property list holding `body` inside its root dictionary.
inline std::string PListText(std::string_view body) {
    // Callers write only key and value elements; this supplies the XML declaration, the plist
    // element and the root dict.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
           std::string(body) + "\n</dict>\n</plist>\n";
}

// Tests dereference the result directly, so the fragment must parse to a dictionary.
inline std::shared_ptr<Vorlith::Tool::PListDict> ParseDict(std::string_view body) {
    return Vorlith::Tool::FindRootDict(Vorlith::Tool::PListLoader().LoadMemory(PListText(body)));
}

// Like ParseDict, but reads a file; tests check the pointer before using it.
inline std::shared_ptr<Vorlith::Tool::PListDict> LoadDict(const std::filesystem::path& file) {
    return Vorlith::Tool::FindRootDict(Vorlith::Tool::PListLoader().Load(file));
}
