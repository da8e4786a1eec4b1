/*
 * Reads a bundle's info.plist into a Menu, and later links its entries to the bundle's items.
 * LoadMenu copies the descriptive strings and hands the mainMenu dictionary to ReadMainMenu.
 * ReadMainMenu builds the entry tree from UUID lists and the submenus dictionary through a
 * MenuTreeReader. ResolveMenu must run after the bundle's items are loaded: it indexes them by
 * UUID and fills each item entry and the ordered item list from that index.
 */
#include "src/bundle/Menu.h"

#include <algorithm>
#include <unordered_map>

#include "src/bundle/Bundle.h"
#include "src/tool/plist/PListItem.h"

namespace Vorlith::Bundle {

namespace {

const Tool::PListDict* AsDict(const std::shared_ptr<Tool::PListItem>& item) {
    if (!item || item->GetType() != Tool::PListItem::kDict) return nullptr;
    return static_cast<const Tool::PListDict*>(item.get());
}

// Keeps one string per array element, so an element that is not a string still takes a slot.
// Anything other than an array gives an empty list.
std::vector<std::u16string> ReadStrings(const std::shared_ptr<Tool::PListItem>& item) {
    std::vector<std::u16string> strings;
    if (!item || item->GetType() != Tool::PListItem::kArray) return strings;
    for (const auto& element : static_cast<const Tool::PListArray&>(*item).Items())
        strings.push_back(Tool::GetString(element));
    return strings;
}

// Returns the value of the first pair with the key; later duplicates are never seen.
std::shared_ptr<Tool::PListItem> FindValue(const Tool::PListDict& dict, std::u16string_view key) {
    for (const auto& pair : dict.Pairs()) {
        if (pair && pair->Key() == key) return pair->Value();
    }
    return nullptr;
}

// True only for a text of one or more dashes: --- is a separator, while an empty text and -x- are
// not.
bool IsSeparator(const std::u16string& text) {
    return !text.empty() && text.find_first_not_of(u'-') == std::u16string::npos;
}

// Builds the menu tree. A submenu that lists one of its own ancestors is kept
// as a plain entry, and the whole tree is bounded, so that no file can make
// the walk loop or grow without end.
class MenuTreeReader {
public:
    explicit MenuTreeReader(const Tool::PListDict* submenus) : m_submenus(submenus) {}

    // Each entry read, at any depth, spends one unit of the shared budget. Once the budget is
    // spent, the remaining UUIDs of every list are dropped. A UUID that is neither a separator nor
    // an openable submenu stays a kItem entry for ResolveMenu.
    std::vector<MenuEntry> ReadEntries(const std::vector<std::u16string>& uuids) {
        std::vector<MenuEntry> entries;
        for (const std::u16string& uuid : uuids) {
            if (m_budget == 0) break;
            --m_budget;
            MenuEntry entry;
            entry.uuid = uuid;
            if (IsSeparator(uuid)) {
                entry.type = MenuEntry::Type::kSeparator;
            } else if (const Tool::PListDict* submenu = OpenableSubmenu(uuid)) {
                entry.type = MenuEntry::Type::kSubmenu;
                entry.name = Tool::GetString(FindValue(*submenu, u"name"));
                // The submenu's UUID stays on m_open while its entries are read. A submenu listing
                // itself or an ancestor therefore becomes a plain item there instead of recursing
                // again.
                m_open.push_back(uuid);
                entry.entries = ReadEntries(ReadStrings(FindValue(*submenu, u"items")));
                m_open.pop_back();
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    }

private:
    static constexpr std::size_t kMaxEntries = 100'000;

    // Null when there is no submenus dictionary, when the UUID is already open, or when its value
    // is not a dictionary.
    const Tool::PListDict* OpenableSubmenu(const std::u16string& uuid) const {
        if (!m_submenus || std::find(m_open.begin(), m_open.end(), uuid) != m_open.end())
            return nullptr;
        return AsDict(FindValue(*m_submenus, uuid));
    }

    const Tool::PListDict* m_submenus;
    std::vector<std::u16string> m_open;  // the submenus being read, outermost first
    std::size_t m_budget = kMaxEntries;
};

void ReadMainMenu(Menu& menu, const Tool::PListDict& mainMenu) {
    MenuTreeReader reader(AsDict(FindValue(mainMenu, u"submenus")));
    menu.entries = reader.ReadEntries(ReadStrings(FindValue(mainMenu, u"items")));
    menu.excludedItems = ReadStrings(FindValue(mainMenu, u"excludedItems"));
}

using ItemsByUUID = std::unordered_map<std::u16string, std::shared_ptr<BundleItem>>;

// emplace leaves an existing key untouched. With the call order in ResolveMenu, a command
// therefore wins over a snippet, preference or grammar with the same UUID.
template <typename Items>
void AddItems(ItemsByUUID& index, const Items& items) {
    for (const auto& item : items) {
        if (item && !item->uuid.empty()) index.emplace(item->uuid, item);  // the first one wins
    }
}

// Only kItem entries are looked up; submenus are descended into. A UUID found nowhere clears the
// item and keeps the entry's name as read, while a found one takes the item's name.
void ResolveEntries(std::vector<MenuEntry>& entries, const ItemsByUUID& index) {
    for (MenuEntry& entry : entries) {
        if (entry.type == MenuEntry::Type::kSubmenu) ResolveEntries(entry.entries, index);
        if (entry.type != MenuEntry::Type::kItem) continue;
        const auto found = index.find(entry.uuid);
        entry.item = found != index.end() ? found->second : nullptr;
        if (found != index.end()) entry.name = found->second->name;
    }
}

}  // namespace

// Keys may come in any order, but a repeated key overwrites the earlier value. A mainMenu value
// that is not a dictionary is ignored.
std::shared_ptr<Menu> LoadMenu(const Tool::PListDict& root) {
    auto menu = std::make_shared<Menu>();
    for (const auto& pair : root.Pairs()) {
        if (!pair) continue;
        const std::u16string& key = pair->Key();
        const std::u16string& text = Tool::GetString(pair->Value());
        if (key == u"uuid") {
            menu->uuid = text;
        } else if (key == u"name") {
            menu->name = text;
        } else if (key == u"description") {
            menu->description = text;
        } else if (key == u"contactName") {
            menu->contactName = text;
        } else if (key == u"contactEmailRot13") {
            menu->contactEmailRot13 = text;
        } else if (key == u"mainMenu") {
            if (const Tool::PListDict* mainMenu = AsDict(pair->Value()))
                ReadMainMenu(*menu, *mainMenu);
        } else if (key == u"ordering") {
            menu->ordering = ReadStrings(pair->Value());
        }
    }
    return menu;
}

void ResolveMenu(Menu& menu, const Bundle& bundle) {
    ItemsByUUID index;
    AddItems(index, bundle.commands);
    AddItems(index, bundle.snippets);
    AddItems(index, bundle.preferences);
    AddItems(index, bundle.languages);
    ResolveEntries(menu.entries, index);
    // Cleared first, so resolving again does not duplicate entries. UUIDs that name nothing are
    // skipped, so orderedItems can be shorter than ordering.
    menu.orderedItems.clear();
    for (const std::u16string& uuid : menu.ordering) {
        const auto found = index.find(uuid);
        if (found != index.end()) menu.orderedItems.push_back(found->second);
    }
}

}  // namespace Vorlith::Bundle
