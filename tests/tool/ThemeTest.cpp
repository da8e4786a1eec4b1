/*
 * Checks reading, searching, writing and drawing of themes built from property lists. Helpers
 * build theme XML in memory: ThemeXml wraps entries in a settings array between a fixed name and
 * uuid. Entry uses its scope text as the entry's name, so a search result can be reported by
 * scope. Colour parsing and blending are tested on their own. Themes are then loaded from text,
 * files and the fixture folder, searched by scope path, written back byte for byte and turned into
 * resolved draw styles.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/tool/Theme.h"
#include "src/tool/ThemeStyleResolver.h"
#include "src/tool/ThemeWriter.h"
#include "src/tool/plist/PListLoader.h"
#include "tests/TempFolder.h"
#include "veraz/Utf.h"

using namespace Vorlith::Tool;

namespace {

const std::filesystem::path kThemes = std::filesystem::path(VORLITH_FIXTURES_DIR) / "themes";

// A theme property list whose "settings" array holds `elements`.
std::string ThemeXml(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>name</key><string>Test</string><key>settings</key><array>" +
           elements + "</array><key>uuid</key><string>U-1</string></dict></plist>";
}

std::string Entry(const std::string& scope, const std::string& style = "") {
    return "<dict><key>name</key><string>" + scope + "</string><key>scope</key><string>" + scope +
           "</string><key>settings</key><dict>" + style + "</dict></dict>";
}

std::shared_ptr<Theme> ThemeFromXml(const std::string& xml) {
    const auto root = FindRootDict(PListLoader().LoadMemory(xml));
    // A text whose root is no dictionary gives null instead of a theme.
    return root ? LoadTheme(*root) : nullptr;
}

std::string NameOf(const ThemeItem* item) {
    return item ? veraz::Utf16ToUtf8(item->name) : "(none)";
}

}  // namespace

// Colour values.

TEST(ThemeColour, ParsesAndPrints) {
    struct Case {
        std::u16string text;
        std::uint32_t rgb;
        std::uint8_t alpha;
        std::u16string printed;
    };
    // Parsing skips the first character, reads two hex digits per channel, and takes an alpha only
    // when two more digits follow. The printed form starts with "#" and shows the alpha only when
    // it is not 0.
    const Case cases[] = {
        {u"#FF000080", MakeRgb(0xFF, 0, 0), 0x80, u"#FF000080"},
        {u"#FF0000", MakeRgb(0xFF, 0, 0), 0, u"#FF0000"},  // no alpha: six digits back
        {u"#1a2B3c", MakeRgb(0x1A, 0x2B, 0x3C), 0, u"#1A2B3C"},
        {u"x123456", MakeRgb(0x12, 0x34, 0x56), 0, u"#123456"},   // the first character is skipped
        {u"#FFFFFF8", MakeRgb(0xFF, 0xFF, 0xFF), 0, u"#FFFFFF"},  // one alpha digit is no alpha
        {u"#FFF", 0, 0, u"#000000"},                              // too short: black
        {u"", 0, 0, u"#000000"},
        // Characters that are not hexadecimal digits count as 0.
        {u"#FG00zz", MakeRgb(0xF0, 0x00, 0x00), 0, u"#F00000"},
        {u"#00000 Q", 0, 0x00, u"#000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.text));
        const ThemeColour colour = ParseColour(c.text);
        // Every result is marked set, even for empty or too short text.
        EXPECT_TRUE(colour.set);
        EXPECT_EQ(colour.rgb, c.rgb);
        EXPECT_EQ(colour.alpha, c.alpha);
        EXPECT_EQ(ColourToString(colour), c.printed);
    }
}

TEST(ThemeColour, BlendsByWholePercents) {
    const std::uint32_t white = MakeRgb(255, 255, 255);
    // Alpha 128 gives p = 50: half of white, rounded down.
    EXPECT_EQ(BlendColour(ParseColour(u"#00000080"), white), MakeRgb(127, 127, 127));
    // Alpha 0 is opaque.
    EXPECT_EQ(BlendColour(ParseColour(u"#102030"), white), MakeRgb(0x10, 0x20, 0x30));
    // p = 1 * 100 / 255 = 0: the background shows through entirely.
    EXPECT_EQ(BlendColour(ParseColour(u"#00000001"), white), white);
    // Alpha 254 gives p = 99; channels do not bleed into each other.
    EXPECT_EQ(BlendColour(ParseColour(u"#FF0000FE"), 0), MakeRgb(252, 0, 0));
    // Alpha 255 gives p = 100, so only the foreground remains.
    EXPECT_EQ(BlendColour(ParseColour(u"#FF0000FF"), white), MakeRgb(255, 0, 0));
}

// Reading a theme.

TEST(Theme, ReadsWindowColoursAndEntriesInFileOrder) {
    // The entry count of 2 comes from "comment" and "keyword": an empty settings dictionary still
    // makes an entry.
    const auto theme = ThemeFromXml(ThemeXml(
        "<dict><key>settings</key><dict><key>background</key><string>#FFFFFF</string>"
        "<key>foreground</key><string>#000000</string><key>selection</key>"
        "<string>#275FFF4D</string></dict></dict>" +
        Entry("comment",
              "<key>foreground</key><string>#5A525F</string>"
              "<key>fontStyle</key><string>underline bold</string>") +
        // "settings" before "scope": not an entry; its colours are window-wide.
        "<dict><key>settings</key><dict><key>caret</key><string>#00FF00</string></dict>"
        "<key>scope</key><string>string</string></dict>"
        // No "settings": no entry.
        "<dict><key>name</key><string>bare</string><key>scope</key><string>x</string></dict>" +
        Entry("keyword")));
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->Name(), u"Test");
    EXPECT_EQ(theme->Uuid(), u"U-1");
    EXPECT_EQ(theme->Colours().background.rgb, MakeRgb(255, 255, 255));
    EXPECT_EQ(theme->Colours().selection.alpha, 0x4D);
    EXPECT_TRUE(theme->Colours().caret.set);
    // A colour key absent from every window dictionary stays unset.
    EXPECT_FALSE(theme->Colours().gutter.set);

    ASSERT_EQ(theme->Items().size(), 2u);
    const ThemeItem& comment = theme->Items()[0];
    EXPECT_EQ(comment.name, u"comment");
    EXPECT_TRUE(comment.foreground.set);
    EXPECT_FALSE(comment.background.set);
    EXPECT_TRUE(comment.bold);
    EXPECT_FALSE(comment.italic);
    EXPECT_TRUE(comment.underline);
    // The scope "comment" matches "comment.line.double" as the leading part of that name.
    EXPECT_EQ(NameOf(SearchThemeItem(u"source.x comment.line.double", theme.get())), "comment");
}

TEST(Theme, RefusesFilesThatAreNoThemes) {
    TempFolder folder;
    WriteAll(folder / "text.tmTheme", "not a property list");
    WriteAll(folder / "array.tmTheme", "<plist><array><dict/></array></plist>");
    // A plain-text file, a property list whose root is an array, and a missing file all give no
    // theme rather than throwing.
    EXPECT_FALSE(LoadTheme(folder / "text.tmTheme"));
    EXPECT_FALSE(LoadTheme(folder / "array.tmTheme"));
    EXPECT_FALSE(LoadTheme(folder / "missing.tmTheme"));
}

TEST(Theme, LoadsEveryThemeFileOfAFolder) {
    std::vector<std::shared_ptr<Theme>> themes;
    // LoadThemes returns how many themes it added and appends them to the vector; the expected
    // order puts Cobalt first and iPlastic last.
    EXPECT_EQ(LoadThemes(kThemes, themes), 5u);  // LICENSE is skipped
    ASSERT_EQ(themes.size(), 5u);
    EXPECT_EQ(themes[0]->FilePath().filename(), "Cobalt.tmTheme");
    EXPECT_EQ(themes[4]->FilePath().filename(), "iPlastic.tmTheme");

    TempFolder folder;
    // A folder named like a theme file, a copy named "Dawn.plist.bak" and a file that is no theme:
    // only the copy loads.
    std::filesystem::create_directory(folder / "sub.tmTheme");
    std::filesystem::copy_file(kThemes / "Dawn.tmTheme", folder / "Dawn.plist.bak");
    WriteAll(folder / "broken.tmTheme", "<plist><string>x</string></plist>");
    EXPECT_EQ(LoadThemes(folder.Path(), themes), 1u);  // ".plist" anywhere in the name counts
    EXPECT_EQ(themes.back()->Name(), u"Dawn");
    EXPECT_EQ(LoadThemes(folder / "missing", themes), 0u);
    // The vector keeps the five earlier themes; the temp folder added one and the missing folder
    // none, giving 6.
    EXPECT_EQ(themes.size(), 6u);
}

TEST(Theme, FixtureValues) {
    const auto dawn = LoadTheme(kThemes / "Dawn.tmTheme");
    ASSERT_TRUE(dawn);
    EXPECT_EQ(ColourToString(dawn->Colours().background), u"#F9F9F9");
    // The invisibles colour keeps its alpha, so it prints with eight digits.
    EXPECT_EQ(ColourToString(dawn->Colours().invisibles), u"#4B4B7E80");
    const ThemeItem* comment = SearchThemeItem(u"source.c comment.block.c", dawn.get());
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->name, u"Comment");
    EXPECT_TRUE(comment->italic);
    EXPECT_EQ(ColourToString(comment->foreground), u"#5A525F");
}

// Finding the entry of a scope path.

TEST(Theme, SearchThemeItem) {
    struct Case {
        std::vector<std::string> scopes;  // entries, in theme order
        std::u16string path;
        std::string expected;  // entry name, "(none)"
    };
    const Case cases[] = {
        // The deeper name wins, whatever the order of the entries.
        {{"string", "source"}, u"source.php string.quoted", "string"},
        {{"source", "string"}, u"source.php string.quoted", "string"},
        // A name without entries leaves the decision to the names outside it.
        {{"source", "comment"}, u"source.php string.quoted", "source"},
        // Among entries of one name the first match wins...
        {{"string", "string.quoted"}, u"source string.quoted.double", "string"},
        // ...unless a later one matches further right.
        {{"meta", "meta.zz, str"}, u"meta.x string.y", "meta.zz, str"},
        // A sequence needs adjacent names.
        {{"source string"}, u"source.c meta string", "(none)"},
        {{"meta string"}, u"source.c meta.block string.quoted", "meta string"},
        // An alternation is filed under its first name only.
        {{"(string | comment)"}, u"source.x string.quoted", "(string | comment)"},
        {{"(string | comment)"}, u"source.x comment.line", "(none)"},
        {{"comment, string"}, u"source.x string.quoted", "comment, string"},
        // Stray spaces and empty paths.
        {{"source"}, u"  source.c  ", "source"},
        {{"source"}, u"", "(none)"},
        {{"source"}, u"   ", "(none)"},
    };
    for (const Case& c : cases) {
        std::string elements;
        // Each case builds a fresh theme whose entries appear in the listed order, each named
        // after its scope text.
        for (const auto& scope : c.scopes) elements += Entry(scope);
        const auto theme = ThemeFromXml(ThemeXml(elements));
        ASSERT_TRUE(theme);
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.path));
        EXPECT_EQ(NameOf(SearchThemeItem(c.path, theme.get())), c.expected);
    }
    // Without a theme there is nothing to search, and the result is null.
    EXPECT_EQ(SearchThemeItem(u"source", nullptr), nullptr);
}

// Writing a theme back.

TEST(ThemeWriter, RoundTripsEveryFixture) {
    std::vector<std::shared_ptr<Theme>> themes;
    LoadThemes(kThemes, themes);
    ASSERT_FALSE(themes.empty());
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme->FilePath().string());
        // Each fixture is written, read back and compared field by field: name, comment, uuid,
        // every window colour, and each entry's scope, colours and font flags.
        const std::string bytes = WriteThemeBytes(*theme);
        const auto again = ThemeFromXml(bytes);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Name(), theme->Name());
        EXPECT_EQ(again->Comment(), theme->Comment());
        EXPECT_EQ(again->Uuid(), theme->Uuid());
        // ForEach visits the window colours of the original, and Find looks each key up in the
        // reloaded theme; the dereference requires every visited key to exist there.
        theme->Colours().ForEach([&](std::u16string_view key, const ThemeColour& colour) {
            EXPECT_EQ(*again->Colours().Find(key), colour) << veraz::Utf16ToUtf8(key);
        });
        ASSERT_EQ(again->Items().size(), theme->Items().size());
        for (std::size_t i = 0; i < theme->Items().size(); ++i) {
            const ThemeItem& a = theme->Items()[i];
            const ThemeItem& b = again->Items()[i];
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.scopeText, b.scopeText);
            EXPECT_EQ(a.foreground, b.foreground);
            EXPECT_EQ(a.background, b.background);
            EXPECT_EQ(std::tie(a.bold, a.italic, a.underline),
                      std::tie(b.bold, b.italic, b.underline));
        }
        // Writing what was read back gives the same bytes.
        EXPECT_EQ(WriteThemeBytes(*again), bytes);
    }
}

TEST(ThemeWriter, WritesTheKeysInThemeFileOrder) {
    const auto theme = ThemeFromXml(
        ThemeXml(Entry("string",
                       "<key>fontStyle</key><string>italic bold</string>"
                       "<key>foreground</key><string>#FF000000</string>") +
                 "<dict><key>settings</key><dict><key>foreground</key><string>#112233</string>"
                 "<key>background</key><string>#FFFFFF80</string></dict></dict>"));
    ASSERT_TRUE(theme);
    TempFolder folder;
    // The window settings dict comes first in the output even though it followed the entry in the
    // input. fontStyle "italic bold" is written as "bold italic", and foreground "#FF000000",
    // whose alpha is 0, as "#FF0000", while the background keeps its "80".
    ASSERT_TRUE(WriteTheme(*theme, folder / "out.tmTheme"));
    const std::string expected =
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "\t<key>name</key>\n\t<string>Test</string>\n"
        "\t<key>settings</key>\n"
        "\t<array>\n"
        "\t\t<dict>\n"
        "\t\t\t<key>settings</key>\n"
        "\t\t\t<dict>\n"
        "\t\t\t\t<key>background</key>\n\t\t\t\t<string>#FFFFFF80</string>\n"
        "\t\t\t\t<key>foreground</key>\n\t\t\t\t<string>#112233</string>\n"
        "\t\t\t</dict>\n"
        "\t\t</dict>\n"
        "\t\t<dict>\n"
        "\t\t\t<key>name</key>\n\t\t\t<string>string</string>\n"
        "\t\t\t<key>scope</key>\n\t\t\t<string>string</string>\n"
        "\t\t\t<key>settings</key>\n"
        "\t\t\t<dict>\n"
        "\t\t\t\t<key>fontStyle</key>\n\t\t\t\t<string>bold italic</string>\n"
        "\t\t\t\t<key>foreground</key>\n\t\t\t\t<string>#FF0000</string>\n"
        "\t\t\t</dict>\n"
        "\t\t</dict>\n"
        "\t</array>\n"
        "\t<key>uuid</key>\n\t<string>U-1</string>\n"
        "</dict>\n"
        "</plist>\n";
    const std::string written = ReadAll(folder / "out.tmTheme");
    ASSERT_NE(written.find("<plist"), std::string::npos);
    // Only the text from "<plist" on is compared, so whatever precedes it is not fixed by this
    // test.
    EXPECT_EQ(written.substr(written.find("<plist")), expected);
}

// Styles for drawing.

TEST(ThemeStyleResolver, FallsBackToWindowColoursAndBlends) {
    const auto theme = ThemeFromXml(
        ThemeXml("<dict><key>settings</key><dict><key>background</key><string>#FFFFFF</string>"
                 "<key>foreground</key><string>#000000</string></dict></dict>" +
                 Entry("comment", "<key>fontStyle</key><string>italic</string>") +
                 Entry("string",
                       "<key>background</key><string>#00000080</string>"
                       "<key>foreground</key><string>#FF0000</string>") +
                 Entry("invalid", "<key>foreground</key><string>#0000FF80</string>")));
    ASSERT_TRUE(theme);
    ThemeStyleResolver styles(theme);
    const std::uint32_t white = MakeRgb(255, 255, 255);

    // Default takes the window background and foreground; black gives 0.
    EXPECT_EQ(styles.Default().background, white);
    EXPECT_EQ(styles.Default().foreground, 0u);

    const ThemeStyle& plain = styles.Resolve(u"source.c");
    // A path that no entry matches resolves to a style equal to the default, with no entry
    // attached.
    EXPECT_EQ(plain, styles.Default());
    EXPECT_EQ(plain.item, nullptr);

    const ThemeStyle& comment = styles.Resolve(u"source.c comment.line");
    EXPECT_TRUE(comment.italic);
    EXPECT_EQ(comment.foreground, 0u);  // unset: the window's
    EXPECT_EQ(comment.background, white);
    ASSERT_TRUE(comment.item);
    EXPECT_EQ(comment.item->name, u"comment");

    const ThemeStyle& string = styles.Resolve(u"source.c string.quoted");
    // #00000080 has alpha 128, so p = 50; over white each channel is (0*50 + 255*50)/100 = 127.
    // The "invalid" entry has no background, so its half-blue foreground mixes with white: red and
    // green give 127, and blue gives (255*50 + 255*50)/100 = 255.
    EXPECT_EQ(string.background, MakeRgb(127, 127, 127));  // half black over white
    EXPECT_EQ(string.foreground, MakeRgb(255, 0, 0));

    // A translucent foreground mixes with the background it is drawn on.
    EXPECT_EQ(styles.Resolve(u"invalid").foreground, MakeRgb(127, 127, 255));

    // Answers are kept per path and equal a fresh resolution.
    EXPECT_EQ(styles.CachedCount(), 4u);
    // Four distinct paths were resolved, so four answers are cached. Resolving one again returns
    // the same stored style at the same address, even after "invalid" was added later, and adds
    // nothing to the cache.
    EXPECT_EQ(&styles.Resolve(u"source.c string.quoted"), &string);
    EXPECT_EQ(styles.CachedCount(), 4u);
    // The uncached path must produce a style equal to the cached one.
    EXPECT_EQ(styles.ResolveUncached(u"source.c string.quoted"), string);
}
