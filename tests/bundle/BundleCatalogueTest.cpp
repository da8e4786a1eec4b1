/*
 * Tests bundle loading and the install file through BundleCatalogue, LoadBundle and
 * MergeUserBundle. Most tests build shipped and user bundle folders inside temporary folders from
 * small property lists made by PListText, load them, and check names, paths, item counts, merge
 * results and the shipped and userModified flags. One test loads the fixture bundles and compares
 * fixed counts per bundle. The install-file tests cover reading modified stamps by bundle name,
 * writing them back for shipped bundles only, and a failed write being reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/bundle/BundleCatalogue.h"
#include "tests/TempFolder.h"
#include "tests/bundle/BundleTestSupport.h"
#include "veraz/Utf.h"

using namespace Vorlith::Bundle;
namespace fs = std::filesystem;

namespace {

// Builds a command's property list with a name and a UUID; the merge test relies on the UUID to
// decide which shipped item a user item replaces.
std::string CommandText(const std::string& name, const std::string& uuid) {
    return PListText("<key>name</key><string>" + name + "</string><key>uuid</key><string>" + uuid +
                     "</string>");
}

// Parent folders are made first because WriteAll only opens a stream, which cannot create the
// folders a bundle path needs.
void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    WriteAll(file, bytes);
}

// The install file sits directly in the shipped folder, next to the bundle folders.
const char kInstallFile[] = "vorlith.install.xml";

}  // namespace

// The user folder does not exist, so only the shipped fixtures load, and LoadAllBundles must still
// succeed.
TEST(LoadAllBundles, EveryFixtureBundleLoadsEveryItem) {
    BundleCatalogue catalogue(FixtureBundles(), "/nonexistent/user/bundles");
    ASSERT_TRUE(catalogue.LoadAllBundles());
    struct Expected {
        std::u16string name;
        std::size_t languages, preferences, snippets, commands;
    };
    // These counts describe the fixture bundles as they are; adding or removing a fixture file
    // means updating this table.
    const Expected expected[] = {
        {u"C", 3, 15, 25, 2},      {u"HTML", 2, 12, 41, 5},  {u"JavaScript", 2, 4, 31, 2},
        {u"Markdown", 1, 8, 2, 3}, {u"Python", 2, 7, 22, 4}, {u"Ruby", 3, 11, 151, 5},
    };
    ASSERT_EQ(catalogue.Bundles().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(e.name));
        const auto bundle = catalogue.FindBundleByName(e.name);
        ASSERT_TRUE(bundle);
        // The path is rebuilt as the name plus ".tmbundle", so a bundle's name is its folder name
        // without the extension.
        EXPECT_EQ(bundle->path, FixtureBundles() / (veraz::Utf16ToUtf8(e.name) + ".tmbundle"));
        EXPECT_TRUE(bundle->shipped);
        EXPECT_FALSE(bundle->userModified);
        EXPECT_EQ(bundle->languages.size(), e.languages);
        EXPECT_EQ(bundle->preferences.size(), e.preferences);
        EXPECT_EQ(bundle->snippets.size(), e.snippets);
        EXPECT_EQ(bundle->commands.size(), e.commands);
        ASSERT_TRUE(bundle->mainMenu);
        EXPECT_FALSE(bundle->mainMenu->name.empty());
        for (const auto& snippet : bundle->snippets) {
            // Each item points back at its bundle through a weak reference, and locking it must
            // give the same shared pointer the catalogue returned.
            EXPECT_EQ(snippet->bundle.lock(), bundle);
            EXPECT_EQ(snippet->filePath.parent_path().filename(), "Snippets");
        }
        for (const auto& language : bundle->languages) {
            EXPECT_EQ(language->bundle.lock(), bundle);
            EXPECT_EQ(language->filePath.parent_path().filename(), "Syntaxes");
            EXPECT_TRUE(language->rootRule);
        }
    }
    // The menu's UUIDs name the bundle's own items.
    const auto ruby = catalogue.FindBundleByName(u"ruby");
    std::size_t resolved = 0;
    // The bundle is found as "ruby" although its folder is spelled "Ruby", so lookup by name
    // ignores case. Entries whose UUID names no item have an empty weak reference and are skipped,
    // but at least one entry must resolve.
    for (const MenuEntry& entry : ruby->mainMenu->entries) {
        if (const auto item = entry.item.lock()) {
            EXPECT_EQ(item->uuid, entry.uuid);
            ++resolved;
        }
    }
    EXPECT_GT(resolved, 0u);
    EXPECT_FALSE(catalogue.FindBundleByName(u"C")->mainMenu->orderedItems.empty());
}

TEST(LoadAllBundles, UserBundlesMergeByNameIgnoringCaseAndByUUID) {
    // The shipped "ruby" and the user "Ruby" differ only in case, so they merge. Python exists
    // only as shipped and Extra only as user, so neither of them merges.
    TempFolder shipped, user;
    WriteFile(shipped / "ruby.tmbundle/Commands/a.tmCommand", CommandText("shipped A", "U-A"));
    WriteFile(shipped / "ruby.tmbundle/Commands/b.tmCommand", CommandText("shipped B", "U-B"));
    WriteFile(shipped / "ruby.tmbundle/info.plist",
              PListText("<key>name</key><string>Shipped</string>"));
    WriteFile(shipped / "Python.tmbundle/Commands/p.tmCommand", CommandText("python", "U-P"));
    WriteFile(user / "Ruby.tmbundle/Commands/b.tmCommand", CommandText("user B", "U-B"));
    WriteFile(user / "Ruby.tmbundle/Commands/c.tmCommand", CommandText("user C", "U-C"));
    WriteFile(user / "Ruby.tmbundle/info.plist", PListText("<key>name</key><string>Mine</string>"));
    WriteFile(user / "Extra.tmbundle/Commands/x.tmCommand", CommandText("extra", "U-X"));

    BundleCatalogue catalogue(shipped.Path(), user.Path());
    ASSERT_TRUE(catalogue.LoadAllBundles());
    ASSERT_EQ(catalogue.Bundles().size(), 3u);  // the matching user bundle is not listed itself

    const auto ruby = catalogue.FindBundleByName(u"RUBY");
    ASSERT_TRUE(ruby);
    EXPECT_EQ(ruby->name, u"ruby");  // the shipped folder keeps its name and path
    EXPECT_EQ(ruby->path, shipped / "ruby.tmbundle");
    EXPECT_TRUE(ruby->shipped);
    EXPECT_TRUE(ruby->userModified);
    // The menu name comes from the user bundle's info.plist, replacing the shipped one.
    EXPECT_EQ(ruby->mainMenu->name, u"Mine");
    // The user's B takes the shipped B's place; C joins at the end.
    ASSERT_EQ(ruby->commands.size(), 3u);
    // The order of the two shipped commands is not fixed, so B's index is found by UUID. The
    // user's B must sit where the shipped B was, with the user-only C appended at index 2.
    const std::size_t b = ruby->commands[0]->uuid == u"U-B" ? 0 : 1;
    EXPECT_EQ(ruby->commands[b]->name, u"user B");
    EXPECT_EQ(ruby->commands[1 - b]->name, u"shipped A");
    EXPECT_EQ(ruby->commands[2]->name, u"user C");
    for (const auto& command : ruby->commands) EXPECT_EQ(command->bundle.lock(), ruby);

    const auto python = catalogue.FindBundleByName(u"python");
    EXPECT_TRUE(python->shipped);
    EXPECT_FALSE(python->userModified);

    const auto extra = catalogue.FindBundleByName(u"Extra");
    ASSERT_TRUE(extra);
    // The user-only bundle is listed after the shipped ones.
    EXPECT_EQ(catalogue.Bundles().back(), extra);
    EXPECT_FALSE(extra->shipped);
    EXPECT_TRUE(extra->userModified);
    // Extra has no info.plist, so it gets no main menu.
    EXPECT_FALSE(extra->mainMenu);
}

TEST(LoadAllBundles, MergeKeepsTheShippedMenuAndSkipsItemsWithoutUUID) {
    Bundle shipped, user;
    shipped.mainMenu = std::make_shared<Menu>();
    // Neither snippet has a UUID, so the merge cannot match them, and the user's snippet is
    // appended instead of replacing the shipped one.
    for (Bundle* bundle : {&shipped, &user}) {
        auto snippet = std::make_shared<Snippet>();
        snippet->name = bundle == &shipped ? u"shipped" : u"user";
        bundle->snippets.push_back(snippet);  // neither has a UUID
    }
    const auto menu = shipped.mainMenu;
    MergeUserBundle(shipped, user);
    EXPECT_EQ(shipped.mainMenu, menu);  // the user bundle had no info.plist
    ASSERT_EQ(shipped.snippets.size(), 2u);
    EXPECT_EQ(shipped.snippets[1]->name, u"user");
}

TEST(LoadAllBundles, MissingFoldersAreSkipped) {
    // A missing shipped folder and an empty user path both count as nothing to load, not as a
    // failure.
    BundleCatalogue catalogue("/nonexistent/a", "");
    EXPECT_TRUE(catalogue.LoadAllBundles());
    EXPECT_TRUE(catalogue.Bundles().empty());
}

TEST(LoadBundle, ItemFileNamesAndFolders) {
    TempFolder root;
    const fs::path bundle = root / "Tools.tmbundle";
    const std::string plist = CommandText("c", "U");
    // The same command is written under several names. Only Build.tmCommand, Build.plist and
    // old.plist.txt are expected to load: Readme.txt is not, sub/Deep.tmCommand lies one level too
    // deep, and broken.tmCommand is overwritten below.
    for (const char* name : {"Build.tmCommand", "Build.plist", "old.plist.txt", "Readme.txt",
                             "broken.tmCommand", "sub/Deep.tmCommand"})
        WriteFile(bundle / "Commands" / name, plist);
    // This overwrites the copy made in the loop, so the file exists but does not parse, and it
    // yields no command.
    WriteAll(bundle / "Commands/broken.tmCommand", "not a property list");
    WriteFile(bundle / "commands/lower.tmCommand", plist);  // spelled in lower case
    WriteFile(bundle / "Snippets/s.tmSnippet", PListText("<key>name</key><string>s</string>"));
    // A root array instead of a dictionary produces no snippet.
    WriteFile(bundle / "Snippets/array.plist", "<plist><array><string>x</string></array></plist>");
    WriteFile(bundle / "Info.plist", PListText("<key>name</key><string>wrong case</string>"));

    const auto loaded = LoadBundle(bundle);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, u"Tools");
    std::vector<std::string> files;
    for (const auto& command : loaded->commands) files.push_back(command->filePath.filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Build.plist", "Build.tmCommand", "old.plist.txt"}));
    EXPECT_EQ(loaded->snippets.size(), 1u);  // a file without a root dictionary gives no item
    EXPECT_FALSE(loaded->mainMenu);

    // A trailing slash still gives the name Tools, and a folder that does not exist gives no
    // bundle at all.
    EXPECT_EQ(LoadBundle(root / "Tools.tmbundle/")->name, u"Tools");
    EXPECT_FALSE(LoadBundle(root / "missing.tmbundle"));
}

TEST(LoadBundle, FolderWithoutBundleExtensionHasNoName) {
    TempFolder shipped;
    TempFolder user;
    // Without the .tmbundle extension, both bundles get an empty name and an empty path. Although
    // both commands share the UUID U-A, the bundles stay separate.
    WriteFile(shipped / "Plain/Commands/a.tmCommand", CommandText("a", "U-A"));
    WriteFile(user / "Other/Commands/a.tmCommand", CommandText("b", "U-A"));
    // Neither install entry is applied: "Plain.tmbundle" does not match the nameless bundle, and
    // neither does ".tmbundle", whose name is empty once the extension is removed.
    WriteAll(shipped / kInstallFile,
             "<vorlith><bundle><name>Plain.tmbundle</name><modified>1</modified></bundle>"
             "<bundle><name>.tmbundle</name><modified>2</modified></bundle></vorlith>");
    BundleCatalogue catalogue(shipped.Path(), user.Path());
    ASSERT_TRUE(catalogue.LoadAllBundles());
    ASSERT_EQ(catalogue.Bundles().size(), 2u);  // two nameless bundles are not merged
    const auto& plain = catalogue.Bundles()[0];
    EXPECT_EQ(plain->name, u"");
    EXPECT_TRUE(plain->path.empty());
    ASSERT_EQ(plain->commands.size(), 1u);
    EXPECT_EQ(plain->commands[0]->name, u"a");
    EXPECT_EQ(plain->modified, u"");  // not even an entry whose name comes out empty
    // The second bundle is the one loaded from the user folder.
    EXPECT_FALSE(catalogue.Bundles()[1]->shipped);
}

TEST(InstallFile, ReadCopiesStampsByName) {
    TempFolder shipped;
    for (const char* name : {"Ruby.tmbundle", "C.tmbundle", "HTML.tmbundle"})
        fs::create_directories(shipped / name);
    // "ruby.tmbundle" matches Ruby despite the case, and "C" matches without the extension. The
    // <other> element is ignored, so HTML keeps an empty stamp. "Missing.tmbundle" names no folder
    // and is ignored.
    WriteAll(shipped / kInstallFile, R"(<?xml version="1.0" encoding="UTF-8"?>
<vorlith>
  <bundle><name>ruby.tmbundle</name><modified>2024-01-02</modified></bundle>
  <bundle><name>C</name><modified>c-stamp</modified></bundle>
  <other><name>HTML.tmbundle</name><modified>skipped</modified></other>
  <bundle><name>Missing.tmbundle</name><modified>nowhere</modified></bundle>
</vorlith>)");
    BundleCatalogue catalogue(shipped.Path(), "");
    ASSERT_TRUE(catalogue.LoadAllBundles());
    EXPECT_EQ(catalogue.FindBundleByName(u"Ruby")->modified, u"2024-01-02");
    EXPECT_EQ(catalogue.FindBundleByName(u"C")->modified, u"c-stamp");  // no ".tmbundle" needed
    EXPECT_EQ(catalogue.FindBundleByName(u"HTML")->modified, u"");
}

TEST(InstallFile, NeverCreatedByReadingOrWriting) {
    TempFolder shipped;
    fs::create_directories(shipped / "Ruby.tmbundle");
    BundleCatalogue catalogue(shipped.Path(), "");
    ASSERT_TRUE(catalogue.LoadAllBundles());
    // With no install file present and no stamps set, reading and writing both report success and
    // create no file.
    EXPECT_TRUE(catalogue.ReadInstallFile());
    EXPECT_TRUE(catalogue.WriteInstallFile());
    EXPECT_FALSE(fs::exists(shipped / kInstallFile));
}

TEST(InstallFile, WriteListsShippedBundlesAndReadsBack) {
    TempFolder shipped, user;
    fs::create_directories(shipped / "Ruby.tmbundle");
    fs::create_directories(shipped / "C.tmbundle");
    fs::create_directories(user / "Mine.tmbundle");
    // The stamp is stored escaped as &amp;, so reading it back must give a plain "old & stamp".
    WriteAll(shipped / kInstallFile,
             "<vorlith><bundle><name>C.tmbundle</name>"
             "<modified>old &amp; stamp</modified></bundle></vorlith>");
    BundleCatalogue catalogue(shipped.Path(), user.Path());
    ASSERT_TRUE(catalogue.LoadAllBundles());
    // The stamp is set only in memory. The fresh catalogue below then shows it went through the
    // file, alongside C's stamp, which was read in and written back out.
    catalogue.FindBundleByName(u"Ruby")->modified = u"r1";
    ASSERT_TRUE(catalogue.WriteInstallFile());

    const std::string written = ReadAll(shipped / kInstallFile);
    EXPECT_EQ(written.find("Mine"), std::string::npos);  // user-only bundles are not installed
    std::vector<std::string> order;
    for (const auto& bundle : catalogue.Bundles())
        if (bundle->shipped) order.push_back(veraz::Utf16ToUtf8(bundle->name) + ".tmbundle");
    ASSERT_EQ(order.size(), 2u);
    EXPECT_LT(written.find(order[0]), written.find(order[1]));  // catalogue order

    BundleCatalogue reread(shipped.Path(), "");
    ASSERT_TRUE(reread.LoadAllBundles());
    EXPECT_EQ(reread.FindBundleByName(u"Ruby")->modified, u"r1");
    EXPECT_EQ(reread.FindBundleByName(u"C")->modified, u"old & stamp");
}

TEST(InstallFile, AWriteThatFailsReportsIt) {
    TempFolder shipped;
    fs::create_directories(shipped / "Ruby.tmbundle");
    fs::create_directories(shipped / kInstallFile / "child");  // in the way of the file
    BundleCatalogue catalogue(shipped.Path(), "");
    catalogue.LoadAllBundles();
    // A non-empty folder occupies the install file's path, so the write must fail and leave that
    // folder intact.
    EXPECT_FALSE(catalogue.WriteInstallFile());
    EXPECT_TRUE(fs::is_directory(shipped / kInstallFile / "child"));
}
