/*
 * Tests for the recently-used lists. HistoryList keeps entries most recent first, up to a
 * capacity, and loads and saves them in a SettingsStore section as numbered keys. Histories groups
 * several such lists and the search option sets, taking list sizes from Settings. Load and Save
 * only read or fill a store; the store's own Save writes the file.
 */
#include <gtest/gtest.h>

#include "src/main/Histories.h"
#include "src/main/Settings.h"
#include "src/main/SettingsStore.h"
#include "tests/TempFolder.h"

using Vorlith::App::Histories;
using Vorlith::App::HistoryList;
using Vorlith::App::Settings;
using Vorlith::App::SettingsStore;
using Entries = std::vector<std::u16string>;

// Only the list's prefix followed by a number from 1 to the capacity counts, read in numeric
// order. Empty values, leading zeros, the bare prefix and other prefixes are skipped. With
// capacity 4 this keeps text1 and text3 and drops text5.
TEST(HistoryList, LoadsPresentEntriesUpToItsCapacity) {
    const char* section = "Sys\\FindHistory\\TextMRU";
    SettingsStore store;
    store.WriteString(section, "text3", u"third");  // file order does not matter
    store.WriteString(section, "text1", u"first");
    store.WriteString(section, "text2", u"");  // empty: skipped
    store.WriteString(section, "text5", u"beyond the capacity");
    store.WriteString(section, "text03", u"not an entry key");
    store.WriteString(section, "text", u"not an entry key");
    store.WriteString(section, "file4", u"another list");

    HistoryList list(section, "text", 4);
    list.Load(store);
    EXPECT_EQ(list.Entries(), (Entries{u"first", u"third"}));

    // A capacity far beyond the entries does not make loading count up to it.
    HistoryList huge(section, "text", std::size_t(1) << 40);
    huge.Load(store);
    EXPECT_EQ(huge.Entries(), (Entries{u"first", u"third", u"beyond the capacity"}));
}

// Re-adding an entry moves it to the front, and empty text is ignored. a, b, c gives c,b,a; a
// again gives a,c,b; d pushes out b, giving d,a,c. Save removes stale keys such as file7 and
// numbers entries from 1. Lowering the capacity drops the oldest entries.
TEST(HistoryList, AddKeepsTheMostRecentFirstAndSaveRenumbers) {
    HistoryList list("Sys\\FindHistory\\FileMRU", "file", 3);
    for (const char16_t* text : {u"a", u"b", u"c", u"a", u"", u"d"}) list.Add(text);
    EXPECT_EQ(list.Entries(), (Entries{u"d", u"a", u"c"}));

    SettingsStore store;
    store.WriteString("Sys\\FindHistory\\FileMRU", "file7", u"stale");
    list.Save(store);
    EXPECT_EQ(store.Keys("Sys\\FindHistory\\FileMRU"),
              (std::vector<std::string>{"file1", "file2", "file3"}));

    list.SetCapacity(1);
    EXPECT_EQ(list.Entries(), (Entries{u"d"}));
}

// Every find list takes findHistoryMRUSize and projects takes openProjectMRUSize. Adding "one"
// then "two" stores "two" as entry 1. On the round trip findOptions loses its fourth flag while
// gresregOptions keeps it, and grepOptions, never set, reload as defaults.
TEST(Histories, RoundTripWithSizesFromTheSettings) {
    Histories written;
    Settings settings;
    settings.findHistoryMRUSize = 2;
    settings.openProjectMRUSize = 1;
    SettingsStore empty;
    written.Load(empty, settings);
    for (auto* list : {&written.file, &written.text, &written.with, &written.location}) {
        EXPECT_EQ(list->Capacity(), 2u);
        list->Add(u"one");
        list->Add(u"two");
    }
    written.projects.Add(u"/p/a.vlproj");
    written.findOptions = {true, false, true,
                           true};  // "editable" is kept for grep-and-replace only
    written.gresregOptions = {false, true, false, true};

    TempFolder folder;
    SettingsStore store;
    store.Load(folder / "settings.ini");
    written.Save(store);
    ASSERT_TRUE(store.Save());
    std::string file = ReadAll(folder / "settings.ini");
    EXPECT_NE(file.find("[Sys\\FindHistory\\LocationMRU]\nlocation1=\"two\"\nlocation2=\"one\"\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("[Sys\\Project\\OpenMRU]\nproject1=\"/p/a.vlproj\"\n"), std::string::npos);
    EXPECT_NE(file.find("[Sys\\FindHistory\\LastGresregParam]\nOption.icase=0\nOption.word=1\n"
                        "Option.regexp=0\nOption.editable=1\n"),
              std::string::npos);

    SettingsStore reread;
    reread.Load(folder / "settings.ini");
    Histories loaded;
    loaded.Load(reread, settings);
    EXPECT_EQ(loaded.text.Entries(), (Entries{u"two", u"one"}));
    EXPECT_EQ(loaded.projects.Entries(), (Entries{u"/p/a.vlproj"}));
    EXPECT_EQ(loaded.findOptions, (Vorlith::App::SearchOptions{true, false, true, false}));
    EXPECT_EQ(loaded.gresregOptions, written.gresregOptions);
    EXPECT_EQ(loaded.grepOptions, Vorlith::App::SearchOptions());

    // A negative size in the store means an empty list, not a huge one.
    settings.findHistoryMRUSize = -1;
    loaded.Load(reread, settings);
    EXPECT_TRUE(loaded.text.Entries().empty());
}

// StoreOpenFileName changes only its own entry in an existing file, so other sections still read
// back. ReadOpenFileName gives empty text for a missing file.
TEST(Histories, HandOverOfAFileKeepsTheRestOfTheStore) {
    TempFolder folder;
    auto file = folder / "settings.ini";
    WriteAll(file, "[Settings]\nView.TabSize=8\n");
    ASSERT_TRUE(Vorlith::App::StoreOpenFileName(file, u"/home/me/日本語 file.txt"));
    EXPECT_EQ(Vorlith::App::ReadOpenFileName(file), u"/home/me/日本語 file.txt");
    SettingsStore store;
    store.Load(file);
    EXPECT_EQ(store.GetInt("Settings", "View.TabSize", 4), 8);
    EXPECT_EQ(Vorlith::App::ReadOpenFileName(folder / "none.ini"), u"");
}
