#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The small trait classes that bundle items, bundles' menus and menu entries
// are made of, and the base of the items a bundle loads from its folders.
namespace Vorlith::Bundle {

class Bundle;

class HasName {
public:
    std::u16string name;
};

class HasUUID {
public:
    std::u16string uuid;  // as written in the file; compared exactly
};

class HasFilePath {
public:
    std::filesystem::path filePath;  // the full path of the file the object was read from
};

class HasMenuId {
public:
    std::uint32_t menuId = 0;  // given by the menu bar; 0 until then
};

enum class BundleItemKind { kLanguage, kPreference, kSnippet, kCommand };

// A preference, snippet or command of a bundle. The back-reference is weak:
// the catalogue owns the bundles, and an item held across a rebuild stays
// valid but no longer reaches its bundle.
class BundleItem : public HasName, public HasUUID, public HasFilePath {
public:
    virtual ~BundleItem() = default;
    virtual BundleItemKind Kind() const = 0;

    std::weak_ptr<Bundle> bundle;
};

}  // namespace Vorlith::Bundle
