/*
 * Checks HighlightWriter, which turns lines of text plus scope-tagged segments into HTML or
 * ANSI-coloured output, looking each scope up through a ThemeStyleResolver built on a small
 * in-memory theme. Calls go Begin, then AddLine for each line, then Finish, which returns the
 * whole text. The tests fix how segments become runs: zero-length and overlapping segments are
 * dropped, overlong ones are cut, and runs of equal look merge only when adjacent. Text is escaped
 * or sanitised for the target format.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/tool/HighlightWriter.h"
#include "src/tool/Theme.h"
#include "src/tool/plist/PListLoader.h"

using namespace Vorlith::Tool;

namespace {

// White page, black text; "keyword" and "storage" look alike (bold blue),
// "string" is red on yellow, "comment" italic grey.
std::shared_ptr<Theme> SmallTheme() {
    const std::string xml =
        "<plist><dict><key>settings</key><array>"
        "<dict><key>settings</key><dict><key>background</key><string>#FFFFFF</string>"
        "<key>foreground</key><string>#000000</string></dict></dict>"
        "<dict><key>scope</key><string>keyword, storage</string><key>settings</key><dict>"
        "<key>fontStyle</key><string>bold</string><key>foreground</key><string>#0000FF</string>"
        "</dict></dict>"
        "<dict><key>scope</key><string>string</string><key>settings</key><dict>"
        "<key>foreground</key><string>#FF0000</string><key>background</key>"
        "<string>#FFFF00</string></dict></dict>"
        "<dict><key>scope</key><string>comment</string><key>settings</key><dict>"
        "<key>fontStyle</key><string>italic underline</string><key>foreground</key>"
        "<string>#808080</string></dict></dict>"
        "</array></dict></plist>";
    return LoadTheme(*FindRootDict(PListLoader().LoadMemory(xml)));
}

// The part of an HTML page between its <pre ...> and </pre>.
std::string PreBody(const std::string& page) {
    // Searching for '>' from the position of "<pre" skips the attributes of the pre tag, so start
    // is the first character of its content.
    const std::size_t start = page.find('>', page.find("<pre")) + 1;
    return page.substr(start, page.find("</pre>") - start);
}

}  // namespace

TEST(HighlightWriter, HtmlRunsEscapesAndTabs) {
    ThemeStyleResolver styles(SmallTheme());
    HighlightWriter out(styles, HighlightFormat::kHtml);
    out.Begin(u"a<b>.c");
    const std::u16string line1 = u"int x = \"<&>\"; // c";
    // Offsets are in UTF-16 units: "int" is 0..2, the space at 3 keeps the default look and "x" is
    // 4. The quoted "<&>" spans 8..12, and "// c" starts at 15 with only 4 units left.
    const HighlightSegment segments1[] = {
        {0, 3, u"source.c storage.type"},
        {3, 0, u"source.c marker"},  // zero length: ignored
        {3, 1, u"source.c"},
        {4, 1, u"source.c keyword.x"},  // same look as the storage run, but not adjacent
        {8, 5, u"source.c string.quoted"},
        {10, 2, u"source.c overlap"},        // overlaps covered text: ignored
        {15, 40, u"source.c comment.line"},  // cut at the end of the text
    };
    out.AddLine(line1, segments1);
    // Adjacent segments of equal look share one span; tabs reach the next stop.
    const std::u16string line2 = u"if\tab\u65E5\tz\x1b";
    const HighlightSegment segments2[] = {{0, 2, u"keyword.control"}, {2, 1, u"storage.type"}};
    out.AddLine(line2, segments2);
    out.AddLine(u"", {});
    const std::string page = out.Finish();

    EXPECT_NE(page.find("<title>a&lt;b&gt;.c</title>"), std::string::npos);
    EXPECT_NE(
        page.find("<pre style=\"margin:0;padding:8px;background-color:#FFFFFF;color:#000000\">"),
        std::string::npos);
    const std::string bold = "<span style=\"color:#0000FF;font-weight:bold\">";
    const std::string string = "<span style=\"color:#FF0000;background-color:#FFFF00\">";
    const std::string comment =
        "<span style=\"color:#808080;font-style:italic;text-decoration:underline\">";
    EXPECT_EQ(PreBody(page), bold + "int</span> " + bold + "x</span> = " + string +
                                 "\"&lt;&amp;&gt;\"</span>; " + comment + "// c</span>\n" + bold +
                                 "if  </span>ab\xE6\x97\xA5    z\xEF\xBF\xBD\n"
                                 "\n");
    EXPECT_TRUE(page.ends_with("</pre>\n</body>\n</html>\n"));
}

TEST(HighlightWriter, AnsiResetsAtEachLineEnd) {
    ThemeStyleResolver styles(SmallTheme());
    HighlightWriter out(styles, HighlightFormat::kAnsi);
    out.Begin(u"ignored");
    const HighlightSegment segments[] = {{0, 2, u"keyword"}};
    out.AddLine(u"if x", segments);
    out.AddLine(u"\x1b[2J", {});
    out.AddLine(u"", {});
    // Each run restarts from reset "0", adds "1" for bold, then a 24-bit foreground (38;2) and
    // background (48;2). Unstyled text gets the window colours, and every line, even an empty one,
    // ends with a reset. The escape inside "\x1b[2J" is replaced, so only the writer's own
    // sequences remain.
    EXPECT_EQ(out.Finish(),
              "\x1b[0;1;38;2;0;0;255;48;2;255;255;255mif\x1b[0m"
              "\x1b[0;38;2;0;0;0;48;2;255;255;255m x\x1b[0m\n"
              "\x1b[0;38;2;0;0;0;48;2;255;255;255m\xEF\xBF\xBD[2J\x1b[0m\n"
              "\x1b[0m\n");
}
