/*
 * Checks the writer that turns a property-list tree back into XML text. It covers the exact bytes
 * of a whole file, escaping and indentation of single pieces, saving that leaves the target
 * untouched until Close, and a round trip of every fixture property list through loader and
 * writer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/tool/plist/PListLoader.h"
#include "src/tool/plist/PListWriter.h"
#include "tests/TempFolder.h"
#include "tests/tool/plist/PListDescribe.h"

using namespace Vorlith::Tool;

namespace {

// The declaration, DOCTYPE and opening plist tag the writer puts before the first root; the footer
// is the closing tag alone.
const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

}  // namespace

TEST(PListWriter, WritesThemeLikeFileExactly) {
    auto root = std::make_shared<PListDict>();
    Append(root, MakeStringPair(u"name", u"Night"));
    auto settings = std::make_shared<PListArray>();
    auto entry = std::make_shared<PListDict>();
    Append(entry, MakeStringPair(u"foreground", u"#FFFFFF"));
    Append(settings, entry);
    Append(root, MakePair(u"settings", settings));
    PListContainer container;
    container.items.push_back(root);

    // Each tag sits on its own line, indented one tab per nesting level. A key line comes just
    // before its value at the same depth.
    EXPECT_EQ(WritePListBytes(container), kHeader +
                                              "<dict>\n"
                                              "\t<key>name</key>\n"
                                              "\t<string>Night</string>\n"
                                              "\t<key>settings</key>\n"
                                              "\t<array>\n"
                                              "\t\t<dict>\n"
                                              "\t\t\t<key>foreground</key>\n"
                                              "\t\t\t<string>#FFFFFF</string>\n"
                                              "\t\t</dict>\n"
                                              "\t</array>\n"
                                              "</dict>\n"
                                              "</plist>\n");
}

TEST(PListWriter, EscapesAndPieces) {
    PListWriter writer;
    // "&" goes first, so the entities inserted for "<" and ">" are not escaped again.
    writer.WritePair(*MakeStringPair(u"a<b&c>", u"'q\" \x03\r\n"));
    // Here "<", ">", "&" and the carriage return are replaced. Quotes, the newline and U+0003 are
    // written raw.
    EXPECT_EQ(writer.Output(), "<key>a&lt;b&amp;c&gt;</key>\n<string>'q\" \x03&#13;\n</string>\n");
    // Close succeeds without an Open. The expectation below shows that it also empties Output.
    EXPECT_EQ(writer.Close(), true);

    writer.IncreaseDepth();
    writer.WriteDict(PListDict());
    writer.DecreaseDepth();
    writer.DecreaseDepth();  // never below 0
    // A null item writes nothing.
    writer.WriteItem(nullptr);
    writer.WriteString(PListString(u"x"));
    EXPECT_EQ(writer.Output(), "\t<dict>\n\t</dict>\n<string>x</string>\n");
}

TEST(PListWriter, SavesAtomically) {
    TempFolder folder;
    const auto path = folder / "a.plist";
    WriteAll(path, "old");
    PListWriter writer;
    ASSERT_TRUE(writer.Open(path));
    writer.WriteHeader();
    writer.WriteItem(MakeStringPair(u"k", u"v").get());
    EXPECT_EQ(ReadAll(path), "old");  // nothing replaced until Close
    writer.WriteFooter();
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadAll(path), kHeader + "<key>k</key>\n<string>v</string>\n</plist>\n");

    // Open fails when the target's folder does not exist, and so does the one-call WritePListFile.
    EXPECT_FALSE(writer.Open(folder / "missing" / "a.plist"));
    EXPECT_FALSE(WritePListFile(folder / "missing" / "a.plist", PListContainer()));
}

// Every property list of the fixture bundles and themes loads, and writing it
// back gives a file that loads to the same tree.
TEST(PListWriter, FixturesRoundTrip) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(VORLITH_FIXTURES_DIR))) {
        const auto extension = entry.path().extension().string();
        // Only regular files whose extension starts with ".tm" or is ".plist" are checked. The
        // length test drops an empty extension, "." and ".t".
        if (!entry.is_regular_file() || extension.size() < 3 ||
            (extension.rfind(".tm", 0) != 0 && extension != ".plist")) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        ++files;
        auto loaded = PListLoader().Load(entry.path());
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(FindRootDict(loaded));
        const std::string written = WritePListBytes(*loaded);
        auto reloaded = PListLoader().LoadMemory(written);
        ASSERT_TRUE(reloaded);
        EXPECT_TRUE(PListContainersEqual(*loaded, *reloaded));
        // Writing the reloaded tree must give the same bytes, so the output is stable after one
        // round trip.
        EXPECT_EQ(WritePListBytes(*reloaded), written);
    }
    // The lower bound makes the test fail when the fixtures folder is empty or misplaced, instead
    // of passing with no files.
    EXPECT_GT(files, 300);
}
