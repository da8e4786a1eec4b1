/*
 * Tests for the XML tree loader and writer. LoadXmlMemory and LoadXmlFile build an XmlTag tree
 * under an unnamed root, and GetChild and GetChildText walk it by a space-separated path of
 * element names. WriteXmlString and WriteXmlFile serialise a tree that loads back the same. The
 * cases cover the text kept per element, partial trees after syntax errors, refused input, names
 * readable only outside UTF-8, and the writer's exact bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "libkel_xml/XmlLoader.h"
#include "libkel_xml/XmlWriter.h"
#include "tests/TempFolder.h"

using libkel_xml::LoadXmlFile;
using libkel_xml::LoadXmlMemory;
using libkel_xml::XmlTag;

namespace {

// Passes a literal byte string to LoadXmlMemory so each case states its document inline.
std::unique_ptr<XmlTag> Load(const std::string& bytes) {
    return LoadXmlMemory(bytes.data(), bytes.size());
}

}  // namespace

TEST(XmlLoader, BuildsTreeAndFindsByPath) {
    auto root = Load(
        "<?xml version='1.0'?>\n<vorlith>\n <other><bundle>no</bundle></other>"
        "<bundle a='1'>first<!-- note -->after</bundle><bundle>second</bundle></vorlith>");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->Name().empty());
    ASSERT_EQ(root->Children().size(), 1u);

    // Each path step takes the first matching child, so "vorlith bundle" skips the bundle inside
    // other and returns the first bundle directly under vorlith.
    const XmlTag* bundle = root->GetChild(u"vorlith bundle");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Text(), u"after");  // the run after the comment replaces the first
    EXPECT_EQ(root->GetChildText(u"vorlith other bundle"), u"no");
    EXPECT_EQ(root->GetChildText(u"vorlith"), u"\n ");  // the last run directly inside it
    EXPECT_EQ(root->GetChild(u"vorlith missing"), nullptr);
    EXPECT_EQ(root->GetChild(u"bundle"), nullptr);  // only under the first vorlith element
    EXPECT_EQ(root->GetChildText(u"vorlith nothing here"), u"");
}

// A document cut off mid-element still yields a root holding what was parsed before the error.
// Text that is not XML, or 600 levels of nesting, yields an empty root rather than null.
TEST(XmlLoader, BadInput) {
    // What was read before a syntax error stands.
    auto partial = Load("<a><b>x</b><c>");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->GetChildText(u"a b"), u"x");
    EXPECT_NE(partial->GetChild(u"a c"), nullptr);

    auto notXml = Load("not xml");
    ASSERT_TRUE(notXml);
    EXPECT_TRUE(notXml->Children().empty());

    std::string deep;
    for (int i = 0; i < 600; ++i) deep += "<a>";
    auto refused = Load(deep);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->Children().empty());

    // Reading never creates the file it was asked for.
    TempFolder folder;
    // A missing file gives null, unlike unparseable memory input, which gives an empty root.
    EXPECT_EQ(LoadXmlFile(folder / "missing.xml"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.xml"));
}

// What loads can be written out and read back: a name that the parser takes
// only outside UTF-8 (a UTF-16 "aº") is a syntax error where it stands.
TEST(XmlLoader, NamesReadOnlyOutsideUtf8AreRefused) {
    // Encodes text as UTF-16 little-endian behind a byte order mark, low byte of each code unit
    // first.
    const auto utf16 = [](std::u16string_view text) {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        return bytes;
    };
    auto refused = Load(utf16(u"<r><a\u00E9>x</a\u00E9><a\u00BA>y</a\u00BA></r>"));
    ASSERT_TRUE(refused);
    const XmlTag* r = refused->GetChild(u"r");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Children().size(), 1u);  // the element before the refused name stands
    EXPECT_EQ(r->GetChildText(u"a\u00E9"), u"x");

    // Writing the surviving element and loading that output checks that the accepted name reads
    // the same from UTF-8.
    const std::string written = libkel_xml::WriteXmlString(*r);
    auto reloaded = Load(written);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->GetChildText(u"r a\u00E9"), u"x");
    // Attribute names follow the same rule: the only element is refused, so the root has no
    // children.
    EXPECT_TRUE(Load(utf16(u"<a b\u00BA='1'/>"))->Children().empty());
}

// Text on an element that has children is not written, and a null child is ignored, so bundle is
// written with its text. A childless element gets separate start and end tags. '<', '>', '&' and
// CR are escaped, while double quotes and non-ASCII text are written as they are. Lines end in
// CRLF and nest with tabs.
TEST(XmlWriter, ExactBytesAndRoundTrip) {
    XmlTag root(u"vorlith");
    root.SetText(u"not written: the tag has children");
    XmlTag* bundle = root.AddChild(std::make_unique<XmlTag>(u"bundle", u"a<b & \"c\">\r日本"));
    bundle->AddChild(nullptr);
    XmlTag* group = root.AddChild(std::make_unique<XmlTag>(u"group"));
    group->AddChild(std::make_unique<XmlTag>(u"empty"));

    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<vorlith>\r\n"
        "\t<bundle>a&lt;b &amp; \"c\"&gt;&#13;日本</bundle>\r\n"
        "\t<group>\r\n"
        "\t\t<empty></empty>\r\n"
        "\t</group>\r\n"
        "</vorlith>\r\n";
    EXPECT_EQ(libkel_xml::WriteXmlString(root), expected);

    TempFolder folder;
    ASSERT_TRUE(libkel_xml::WriteXmlFile(folder / "out.xml", XmlTag(u"single")));
    EXPECT_EQ(ReadAll(folder / "out.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
              "<single></single>\r\n");

    ASSERT_TRUE(libkel_xml::WriteXmlFile(folder / "out.xml", root));
    auto loaded = LoadXmlFile(folder / "out.xml");
    ASSERT_TRUE(loaded);
    // The CR written as &#13; comes back, so the reloaded text equals the bundle's original text.
    EXPECT_EQ(loaded->GetChildText(u"vorlith bundle"), bundle->Text());
    EXPECT_NE(loaded->GetChild(u"vorlith group empty"), nullptr);

    // Writing into a folder that does not exist reports failure.
    EXPECT_FALSE(libkel_xml::WriteXmlFile(folder / "no" / "x.xml", root));
}
