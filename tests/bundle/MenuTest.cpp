/*
 * Checks LoadMenu, which reads a bundle's info dictionary into a tree of items, separators and
 * submenus. It also checks ResolveMenu, which then links each entry's UUID to a command or snippet
 * of a Bundle. Loading must not re-enter a submenu already being expanded, so menus that list
 * themselves or each other stay finite. Resolution fills item links and names from the bundle
 * items and builds orderedItems from the ordering list, leaving unknown UUIDs unlinked.
 */
#include <gtest/gtest.h>

#include "src/bundle/Bundle.h"
#include "src/bundle/Menu.h"
#include "tests/bundle/BundleTestSupport.h"

using namespace Vorlith::Bundle;
using Type = MenuEntry::Type;

// One dictionary holds every key: plain texts, a deleted list, an ordering list with an unknown
// entry, and a main menu with a separator, a submenu that lists itself, and excluded items.
TEST(LoadMenu, KeysAndMenuTree) {
    const auto menu = LoadMenu(*ParseDict(R"(
        <key>uuid</key><string>B-UUID</string>
        <key>name</key><string>Ruby</string>
        <key>description</key><string>Support for Ruby</string>
        <key>contactName</key><string>Someone</string>
        <key>contactEmailRot13</key><string>fbzrbar@rknzcyr.pbz</string>
        <key>deleted</key><array><string>ignored</string></array>
        <key>ordering</key><array><string>C-1</string><string>S-1</string><string>NONE</string></array>
        <key>mainMenu</key><dict>
            <key>items</key><array>
                <string>C-1</string><string>------------------------------------</string>
                <string>SUB</string>
            </array>
            <key>submenus</key><dict>
                <key>SUB</key><dict>
                    <key>name</key><string>Declarations</string>
                    <key>items</key><array><string>S-1</string><string>SUB</string></array>
                </dict>
            </dict>
            <key>excludedItems</key><array><string>X-1</string></array>
        </dict>)"));
    EXPECT_EQ(menu->uuid, u"B-UUID");
    EXPECT_EQ(menu->name, u"Ruby");
    EXPECT_EQ(menu->description, u"Support for Ruby");
    EXPECT_EQ(menu->contactName, u"Someone");
    EXPECT_EQ(menu->contactEmailRot13, u"fbzrbar@rknzcyr.pbz");
    EXPECT_EQ(menu->excludedItems, std::vector<std::u16string>{u"X-1"});
    // Three top-level entries: C-1 as an item, the run of dashes as a separator, and SUB as a
    // submenu.
    ASSERT_EQ(menu->entries.size(), 3u);
    EXPECT_EQ(menu->entries[0].type, Type::kItem);
    EXPECT_EQ(menu->entries[1].type, Type::kSeparator);
    const MenuEntry& submenu = menu->entries[2];
    EXPECT_EQ(submenu.type, Type::kSubmenu);
    EXPECT_EQ(submenu.name, u"Declarations");
    ASSERT_EQ(submenu.entries.size(), 2u);
    // A submenu that lists itself is not entered again.
    EXPECT_EQ(submenu.entries[1].type, Type::kItem);
    EXPECT_EQ(submenu.entries[1].uuid, u"SUB");

    // A bundle holding one command and one snippet whose UUIDs appear in the menu; SUB matches
    // neither.
    Bundle bundle;
    auto command = std::make_shared<Command>();
    command->uuid = u"C-1";
    command->name = u"Run";
    auto snippet = std::make_shared<Snippet>();
    snippet->uuid = u"S-1";
    bundle.commands.push_back(command);
    bundle.snippets.push_back(snippet);
    // ResolveMenu changes the menu in place; submenu is a reference into it, so it sees the new
    // links.
    ResolveMenu(*menu, bundle);
    // Entries hold weak references; lock returns the command while the bundle still owns it.
    EXPECT_EQ(menu->entries[0].item.lock(), command);
    // The entry's name is taken from the command it resolves to.
    EXPECT_EQ(menu->entries[0].name, u"Run");
    EXPECT_EQ(submenu.entries[0].item.lock(), snippet);
    // The self-listed SUB entry matches no item, so its weak pointer stays empty.
    EXPECT_TRUE(submenu.entries[1].item.expired());
    // orderedItems holds only the ordering entries that resolved, C-1 then S-1; NONE is left out.
    ASSERT_EQ(menu->orderedItems.size(), 2u);
    EXPECT_EQ(menu->orderedItems[1].lock(), snippet);
}

TEST(LoadMenu, MutuallyNestedSubmenusStayBounded) {
    // Two submenus listing each other three times over would grow without end.
    const auto menu = LoadMenu(*ParseDict(R"(<key>mainMenu</key><dict>
        <key>items</key><array><string>A</string></array>
        <key>submenus</key><dict>
            <key>A</key><dict><key>items</key><array><string>B</string><string>B</string><string>B</string></array></dict>
            <key>B</key><dict><key>items</key><array><string>A</string><string>A</string><string>A</string></array></dict>
        </dict></dict>)"));
    ASSERT_EQ(menu->entries.size(), 1u);
    const MenuEntry& a = menu->entries[0];
    // A lists B three times, and each B is expanded once inside A.
    ASSERT_EQ(a.entries.size(), 3u);
    EXPECT_EQ(a.entries[0].type, Type::kSubmenu);
    EXPECT_EQ(a.entries[0].entries[0].type, Type::kItem);  // A again: not re-entered
}
