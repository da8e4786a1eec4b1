/*
 * Checks the loader that turns property-list XML into a tree of typed nodes, and also the tree
 * helpers. Text cases go through LoadText and compare against Describe strings, so a failed load
 * shows as "empty". Other tests cover missing files, folders, input past the depth and size
 * limits, a raw control character in a fixture bundle, and building, searching and visiting a tree
 * by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/tool/plist/PListLoader.h"
#include "tests/TempFolder.h"
#include "tests/tool/plist/PListDescribe.h"

using namespace Vorlith::Tool;

namespace {

std::string LoadText(const std::string& body) {
    // Every case body gets the same declaration in front, so the table holds only element markup.
    // Even the body that is not XML sits after a valid declaration.
    return Describe(PListLoader().LoadMemory("<?xml version=\"1.0\"?>\n" + body));
}

}  // namespace

TEST(PListLoader, ReadsElementsAsTypedNodes) {
    struct Case {
        const char* body;
        const char* tree;
    } cases[] = {
        // Every scalar is a string holding the element's text, untrimmed.
        {"<plist><dict><key>a</key><integer>5</integer><key>r</key><real> 0.5 </real>"
         "<key>d</key><data>\n\tAAEC\n\t</data></dict></plist>",
         "{a=\"5\",r=\" 0.5 \",d=\"\n\tAAEC\n\t\"}"},
        {"<plist><dict><key>t</key><true/><key>f</key><false></false></dict></plist>",
         "{t=\"\",f=\"\"}"},
        // The first of two keys in a row wins; a trailing key and a value without key are lost.
        {"<plist><dict><key>a</key><key>b</key><string>x</string><string>lone</string>"
         "<key>c</key></dict></plist>",
         "{a=\"x\"}"},
        {"<plist><dict><key>e</key><string/><key>e</key><string></string><key>d</key><dict/>"
         "<key>l</key><array><string>1</string><array/></array></dict></plist>",
         "{e=\"\",e=\"\",d={},l=[\"1\",[]]}"},
        {"<doc>text<x>outside</x><plist>ignored text<dict/></plist><dict><key>k</key></dict></doc>",
         "{}"},
        {"<plist><string>a &amp; &lt;b&gt;</string><unknown>u</unknown></plist>",
         "\"a & <b>\" \"u\""},
        // A syntax error keeps the roots completed before it.
        {"<plist><dict><key>k</key><string>v</string></dict><dict><key>", "{k=\"v\"}"},
        {"<plist><dict><key>k</key><string>v</string>", "empty"},
        {"<plist></plist>", "empty"},
        {"not xml at all", "empty"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(LoadText(c.body), c.tree);
    }
}

TEST(PListLoader, MissingOversizedAndDeepFilesAreEmpty) {
    TempFolder folder;
    EXPECT_EQ(PListLoader().Load(folder / "missing.plist"), nullptr);
    // Loading must not create the file it was asked for.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.plist"));
    EXPECT_EQ(PListLoader().Load(folder.Path()), nullptr);

    std::string deep = "<plist>";
    // The input is 600 nested arrays around one dictionary. The whole document is expected to give
    // no container, not a tree cut off at some depth.
    for (int i = 0; i < 600; ++i) deep += "<array>";
    deep += "<dict/>";
    for (int i = 0; i < 600; ++i) deep += "</array>";
    EXPECT_EQ(LoadText(deep + "</plist>"), "empty");

    std::string large = "<plist><string>";
    // The string body pads the text to exactly kMaxInputBytes, so the closing tags push the input
    // just past the limit.
    large.resize(libkel_xml::XmlReader::kMaxInputBytes, 'x');
    EXPECT_EQ(LoadText(large + "</string></plist>"), "empty");
}

TEST(PListLoader, KeepsRawControlCharactersOfRealBundles) {
    const auto path = std::filesystem::path(VORLITH_FIXTURES_DIR) /
                      "bundles/C.tmbundle/Snippets/Continue Block Comment.tmSnippet";
    // The fixture's keyEquivalent value is a raw U+0003 character in the XML text, and the loader
    // must keep it unchanged.
    auto root = FindRootDict(PListLoader().Load(path));
    ASSERT_TRUE(root);
    // found makes the test fail when the key is absent, instead of passing with no comparison.
    bool found = false;
    for (const auto& pair : root->Pairs()) {
        if (pair->Key() == u"keyEquivalent") {
            EXPECT_EQ(GetString(pair->Value()), u"\x03");
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(PListItem, WalksFindsAndBuilds) {
    auto array = std::make_shared<PListArray>();
    auto inner = std::make_shared<PListDict>();
    auto outer = std::make_shared<PListDict>();
    EXPECT_TRUE(Append(inner, MakeStringPair(u"k", u"v")));
    EXPECT_TRUE(Append(outer, MakePair(u"inner", inner)));
    EXPECT_TRUE(Append(array, std::make_shared<PListString>(u"s")));
    EXPECT_TRUE(Append(array, outer));
    // Append refuses a non-pair in a dictionary, any child on a string, and a null child. Each
    // refusal returns false, and the tree stays as described below.
    EXPECT_FALSE(Append(outer, std::make_shared<PListString>(u"not a pair")));
    EXPECT_FALSE(Append(std::make_shared<PListString>(), MakeStringPair(u"a", u"b")));
    EXPECT_FALSE(Append(array, nullptr));
    EXPECT_EQ(Describe(array.get()), "[\"s\",{inner={k=\"v\"}}]");

    PListContainer container;
    container.items = {std::make_shared<PListString>(u"first"), array};
    // The search takes roots in order and a node before its children. "first" is a string, the
    // array is no dictionary, and neither is "s", so outer is found before inner.
    EXPECT_EQ(FindRootDict(container), outer);  // in order, a node before its children
    EXPECT_EQ(FindRootDict(std::shared_ptr<PListContainer>()), nullptr);
    EXPECT_EQ(GetString(container.items[0]), u"first");
    // GetString gives an empty text for an array and for null.
    EXPECT_EQ(GetString(array.get()), u"");
    EXPECT_EQ(GetString(nullptr), u"");

    // Records the visit order; stops at a chosen string, skips the children of a dictionary.
    class Recorder : public PListVisitor {
    public:
        int VisitString(const PListString& s) override {
            log += "s:" + veraz::Utf16ToUtf8(s.Text()) + " ";
            return s.Text() == stopAt ? kVisitStop : kVisitContinue;
        }
        int VisitPair(const PListPair& p) override {
            log += "p:" + veraz::Utf16ToUtf8(p.Key()) + " ";
            return kVisitContinue;
        }
        int VisitArray(const PListArray&) override {
            log += "a ";
            return kVisitContinue;
        }
        int VisitDict(const PListDict&) override {
            log += "d ";
            return skipDicts ? kVisitSkipChildren : kVisitContinue;
        }
        std::string log;
        std::u16string stopAt;
        bool skipDicts = false;
    };
    Recorder all;
    EXPECT_EQ(array->Accept(all), kVisitContinue);
    // The walk goes depth-first, each node before its children: array, "s", outer, its pair,
    // inner, its pair, "v".
    EXPECT_EQ(all.log, "a s:s d p:inner d p:k s:v ");
    Recorder stopping;
    stopping.stopAt = u"s";
    EXPECT_EQ(array->Accept(stopping), kVisitStop);
    // Stopping at "s" ends the walk at once: nothing after the first string is visited, and Accept
    // reports kVisitStop.
    EXPECT_EQ(stopping.log, "a s:s ");
    Recorder skipping;
    skipping.skipDicts = true;
    EXPECT_EQ(array->Accept(skipping), kVisitSkipChildren);
    // Skipping the dictionary's children leaves nothing more to visit. Accept on the array then
    // returns kVisitSkipChildren, not kVisitContinue.
    EXPECT_EQ(skipping.log, "a s:s d ");
}
