#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/bundle/BundleTraits.h"

namespace Vorlith::Tool {
class PListDict;
}

namespace Vorlith::Bundle {

class Bundle;

// One entry of a bundle's menu: an item named by its UUID, a separator, or a
// submenu with entries of its own. Resolving finds the item a UUID names.
class MenuEntry : public HasName, public HasUUID, public HasMenuId {
public:
    enum class Type { kItem, kSeparator, kSubmenu };

    Type type = Type::kItem;
    std::vector<MenuEntry> entries;  // a submenu's entries
    std::weak_ptr<BundleItem> item;  // set by ResolveMenu; empty when the UUID names nothing
};

class MenuItemContainer {
public:
    std::vector<MenuEntry> entries;
};

// What a bundle's info.plist says of it: its display name, description, author
// and menu. The folder name stays the bundle's key; this name is what lists show.
class Menu : public HasName,
             public HasFilePath,
             public MenuItemContainer,
             public HasUUID,
             public HasMenuId {
public:
    std::u16string description;
    std::u16string contactName;
    std::u16string contactEmailRot13;  // kept as written; nothing reads it back
    std::vector<std::u16string> excludedItems;
    std::vector<std::u16string> ordering;
    std::vector<std::weak_ptr<BundleItem>> orderedItems;  // "ordering" resolved by ResolveMenu
};

// Reads an info.plist root dictionary. Values that are not strings read as
// empty text; a submenu that contains itself is not entered again. Never null.
std::shared_ptr<Menu> LoadMenu(const Tool::PListDict& root);

// Looks the UUIDs of "ordering" and of the menu tree up among the bundle's
// preferences, snippets and commands.
void ResolveMenu(Menu& menu, const Bundle& bundle);

}  // namespace Vorlith::Bundle
