/*
 * Tests for SettingsStore, an INI-style store of sections and keys. Load reads it from a file,
 * typed getters and setters work in memory, and Save writes back to the loaded path. The cases
 * check that awkward names and values survive a round trip, that typed reads fall back to the
 * default on anything unreadable, and that names the format cannot hold are refused. They also
 * cover key order on rewrite and removal, and how a missing or broken file is handled.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "src/main/SettingsStore.h"
#include "tests/TempFolder.h"

using Vorlith::App::SettingsStore;
using namespace std::string_view_literals;

// Names with backslashes and dots, and values the INI format would otherwise
// trim, split or misread, come back unchanged.
TEST(SettingsStore, StringsAndNamesSurviveAFileRoundTrip) {
    struct Case {
        const char* section;
        const char* key;
        std::u16string value;
    };
    const Case cases[] = {
        {"Settings", "View.TabSize.x", u"plain"},
        {"Sys\\FindHistory\\TextMRU", "text1", u"  leading and trailing  "},
        {"Sys\\FindHistory\\TextMRU", "text2", u"\"quoted\" \\d+\\.\\w"},
        {"Sys\\FindHistory\\TextMRU", "text3", u"two\nlines\r\n\ttab"},
        {"Sys\\FindHistory\\TextMRU", "text4", u"; not a comment = not a key"},
        {"Sys\\FindHistory\\TextMRU", "text5", u"[not a section]"},
        {"Sys\\FindHistory\\TextMRU", "text6", u"ends in a backslash\\"},
        {"Sys\\FindHistory\\TextMRU", "text7", std::u16string(u"nul\0esc\x1b del\x7f"sv)},
        {"Sys\\Work", "OpenFileName", u"/home/太郎/日本語.txt"},
        {"Settings.with.dots", "Cygwin.BashPath", u""},
    };
    TempFolder folder;
    SettingsStore store;
    // Loading from a folder that does not exist succeeds with an empty store; Save then creates
    // the folder and the file.
    ASSERT_TRUE(store.Load(folder / "sub" / "settings.ini"));
    for (const Case& c : cases) ASSERT_TRUE(store.WriteString(c.section, c.key, c.value));
    ASSERT_TRUE(store.WriteInt("Settings", "View.WrapColumn", -7));
    ASSERT_TRUE(store.Save());

    SettingsStore reread;
    ASSERT_TRUE(reread.Load(folder / "sub" / "settings.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(reread.Contains(c.section, c.key));
        EXPECT_EQ(reread.GetString(c.section, c.key, u"default"), c.value);
    }
    EXPECT_EQ(reread.GetInt("Settings", "View.WrapColumn", 0), -7);
}

// The hand-written file starts with a byte order mark, mixes LF and CRLF, has spaces around '=',
// and uses both ';' and '#' comment lines.
TEST(SettingsStore, TypedReadsFallBackToTheDefault) {
    TempFolder folder;
    WriteAll(folder / "s.ini",
             "\xEF\xBB\xBF; written by hand\r\n"
             "[Settings]\r\n"
             "one = 1\r\n"
             "two=2\n"
             "hex=0x680FFF\n"
             "word=0xFFFFFFFF\n"
             "huge=99999999999\n"
             "junk=12abc\n"
             "quoted=\"5\"\n"
             "bare=ＭＳ ゴシック\n"
             "# comment\n");
    SettingsStore store;
    ASSERT_TRUE(store.Load(folder / "s.ini"));

    EXPECT_EQ(store.GetInt("Settings", "one", 9), 1);
    EXPECT_EQ(store.GetInt("Settings", "hex", 9), 0x680FFF);
    // 0xFFFFFFFF reads as -1, its signed 32-bit value, while 99999999999, trailing junk or a
    // quoted value gives the default.
    EXPECT_EQ(store.GetInt("Settings", "word", 9), -1);
    EXPECT_EQ(store.GetInt("Settings", "huge", 9), 9);
    EXPECT_EQ(store.GetInt("Settings", "junk", 9), 9);
    EXPECT_EQ(store.GetInt("Settings", "quoted", 9), 9);  // a string, not an integer
    EXPECT_EQ(store.GetInt("Settings", "absent", 9), 9);
    EXPECT_EQ(store.GetInt("Other", "one", 9), 9);
    // An unquoted value is taken as written, inner space included.
    EXPECT_EQ(store.GetString("Settings", "bare", u""), u"ＭＳ ゴシック");
    EXPECT_EQ(store.GetString("Settings", "absent", u"keep"), u"keep");

    // A boolean is true only when the stored integer is exactly 1.
    EXPECT_TRUE(store.GetBool("Settings", "one", false));
    EXPECT_FALSE(store.GetBool("Settings", "two", true));
    // junk is unreadable, so GetBool returns whichever default it is given.
    EXPECT_TRUE(store.GetBool("Settings", "junk", true));
    EXPECT_FALSE(store.GetBool("Settings", "junk", false));
}

// Keys are refused when empty, when they hold '=' or a line break, when padded with spaces, or
// when they start with ';', '#' or '['. Sections are refused when empty or when they contain ']'.
TEST(SettingsStore, RefusesNamesTheFileCannotCarry) {
    SettingsStore store;
    for (const char* key : {"", "a=b", "line\nbreak", " padded", "padded ", ";x", "#x", "[x"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.WriteInt("Settings", key, 1));
    }
    EXPECT_FALSE(store.WriteInt("a]b", "key", 1));
    EXPECT_FALSE(store.WriteInt("", "key", 1));
    EXPECT_TRUE(store.WriteInt("a=b", "key", 1));  // '=' is harmless in a section name
    EXPECT_TRUE(store.WriteInt("Settings", "a]b", 1));
}

TEST(SettingsStore, RemovingKeysAndSections) {
    SettingsStore store;
    store.WriteInt("S", "a", 1);
    store.WriteInt("S", "b", 2);
    store.WriteInt("S", "a", 3);  // rewriting keeps the key's place
    EXPECT_EQ(store.Keys("S"), (std::vector<std::string>{"a", "b"}));
    store.RemoveKey("S", "a");
    EXPECT_EQ(store.Keys("S"), (std::vector<std::string>{"b"}));
    store.RemoveSection("S");
    EXPECT_TRUE(store.Keys("S").empty());
    // Removing from an absent section does nothing and must not fail.
    store.RemoveKey("None", "a");
}

// A duplicate key makes Load return false and leaves none of the file's values in the store. The
// next Save first keeps the old bytes as .broken, then writes the new contents.
TEST(SettingsStore, MissingFileIsEmptyAndBrokenFileIsKeptAside) {
    TempFolder folder;
    SettingsStore store;
    EXPECT_TRUE(store.Load(folder / "absent.ini"));
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.ini"));  // loading creates nothing

    const std::string broken = "[Settings]\nView.TabSize=8\nView.TabSize=2\n";  // duplicate key
    WriteAll(folder / "settings.ini", broken);
    EXPECT_FALSE(store.Load(folder / "settings.ini"));
    EXPECT_EQ(store.GetInt("Settings", "View.TabSize", 4), 4);
    store.WriteInt("Settings", "View.TabSize", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadAll(folder / "settings.ini.broken"), broken);
    EXPECT_EQ(ReadAll(folder / "settings.ini"), "[Settings]\nView.TabSize=3\n");

    // Once kept, later saves just replace the file.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadAll(folder / "settings.ini.broken"), broken);
}
