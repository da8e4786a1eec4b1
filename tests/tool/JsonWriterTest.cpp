/*
 * Checks the layout produced by Write and the conversions between property lists and JSON trees.
 * Written text must parse back to a tree that writes the same text. Every fixture property list
 * must survive plist to JSON to text to JSON to plist with its root dictionary unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/tool/JsonParser.h"
#include "src/tool/JsonWriter.h"
#include "src/tool/plist/PListLoader.h"
#include "src/tool/plist/PListWriter.h"
#include "veraz/Utf.h"

using namespace Vorlith::Tool;

TEST(JsonWriter, Layout) {
    JsonArray numbers;
    numbers.Add(std::make_unique<JsonNumber>(std::int32_t{1}));
    numbers.Add(std::make_unique<JsonNumber>(std::uint32_t{2}));
    // Each array item is followed by ", " and the list closes with " ]", so two items leave a
    // double space before the bracket and an empty array is "[  ]".
    EXPECT_EQ(Write(numbers), u"[ 1, 2,  ]");
    EXPECT_EQ(Write(JsonArray()), u"[  ]");
    EXPECT_EQ(Write(JsonNumber(0.5f)), u"0.500000");
    EXPECT_EQ(Write(JsonObject()), u"{\n}");

    auto object =
        JsonParser::Parse(u"{name: C, list: [a, {x: \"1\\n2\", y: [{}]}], n: null, flag: true}");
    ASSERT_TRUE(object);
    // The expected text pins every tab and separator, so any change to indentation or line breaks
    // shows up here.
    EXPECT_EQ(Write(*object),
              u"{\n"
              u"\t\"name\" : \"C\",\n"
              u"\t\"list\" : [\n"
              u"\"a\", \n"
              u"{\n"
              u"\t\t\t\"x\" : \"1\\n2\",\n"
              u"\t\t\t\"y\" : [\n"
              u"\t{\n"
              u"\t\t\t\t}, \n"
              u"\t]\n"
              u"\t\t}, \n"
              u"],\n"
              u"\t\"n\" : null,\n"
              u"\t\"flag\" : true\n"
              u"}");
}

TEST(JsonWriter, QuotedTextReadsBackExactly) {
    // Keys and strings with quotes, backslashes and control characters.
    const std::u16string tricky = u"a\"b\\c\nd\re\tf\x01g\x1f/\u3042";
    JsonObject object;
    object.Add(tricky, std::make_unique<JsonString>(tricky));
    auto list = std::make_unique<JsonArray>();
    auto inner = std::make_unique<JsonObject>();
    inner->Add(u"begin", std::make_unique<JsonString>(u"(?x)\n\t\\s+ # spaced\n"));
    list->Add(std::move(inner));
    object.Add(u"patterns", std::move(list));

    const std::u16string text = Write(object);
    EXPECT_NE(text.find(u"\\u0001"), std::u16string::npos);
    auto parsed = JsonParser::Parse(text);
    ASSERT_TRUE(parsed);
    // Writing the parsed tree again must give identical text, and both key and value must come
    // back equal to the original string.
    EXPECT_EQ(Write(*parsed), text);
    ASSERT_EQ(parsed->Members().size(), 2u);
    EXPECT_EQ(parsed->Members()[0].key, tricky);
    EXPECT_EQ(parsed->Members()[0].value->ToString(), tricky);
}

TEST(JsonWriter, PListConversions) {
    PListLoader loader;
    auto plist = loader.LoadMemory(
        "<plist><array><string>before</string><dict><key>k</key><string>0.5</string>"
        "<key>l</key><array><string>x</string><dict/></array></dict></array></plist>");
    auto object = PListToJson(plist);
    ASSERT_TRUE(object);  // the first dictionary, wherever it is
    // PListToJson takes the first dictionary even when it sits inside an array after other items;
    // the plist string "0.5" stays a JSON string.
    EXPECT_EQ(Write(*object), u"{\n\t\"k\" : \"0.5\",\n\t\"l\" : [\n\"x\", \n{\n\t\t}, \n]\n}");
    EXPECT_EQ(PListToJson(loader.LoadMemory("<plist><string>s</string></plist>")), nullptr);
    EXPECT_EQ(PListToJson(std::shared_ptr<PListContainer>()), nullptr);

    auto json = JsonParser::Parse(u"{i:1, r:0.5, b:true, z:null, s:\"t\", a:[{}, -3]}");
    ASSERT_TRUE(json);
    auto back = JsonToPList(*json);
    // WritePListBytes of an empty container ends with "</plist>\n", which is 9 characters, so
    // cutting at its size minus 9 drops the shared header and compares from the root dictionary
    // on. Every scalar, including numbers, booleans and null, becomes a plist string.
    EXPECT_EQ(WritePListBytes(*back).substr(WritePListBytes(PListContainer()).size() - 9),
              "<dict>\n\t<key>i</key>\n\t<string>1</string>\n\t<key>r</key>\n"
              "\t<string>0.500000</string>\n\t<key>b</key>\n\t<string>true</string>\n"
              "\t<key>z</key>\n\t<string>null</string>\n\t<key>s</key>\n\t<string>t</string>\n"
              "\t<key>a</key>\n\t<array>\n\t\t<dict>\n\t\t</dict>\n\t\t<string>-3</string>\n"
              "\t</array>\n</dict>\n</plist>\n");
}

// Every fixture grammar, theme and bundle item survives plist -> JSON -> plist.
TEST(JsonWriter, FixturesRoundTripThroughJson) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(VORLITH_FIXTURES_DIR))) {
        const auto extension = entry.path().extension().string();
        // rfind(".tm", 0) tests for a prefix, so any extension starting with ".tm" is taken along
        // with ".plist".
        if (!entry.is_regular_file() || (extension.rfind(".tm", 0) != 0 && extension != ".plist")) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        auto loaded = PListLoader().Load(entry.path());
        auto object = PListToJson(loaded);
        ASSERT_TRUE(object);
        auto parsed = JsonParser::Parse(Write(*object));
        ASSERT_TRUE(parsed);
        PListContainer rootOnly;
        rootOnly.items.push_back(FindRootDict(loaded));
        // PListToJson keeps only the root dictionary, so the result is compared with a container
        // holding just that dictionary.
        EXPECT_TRUE(PListContainersEqual(*JsonToPList(*parsed), rootOnly));
        ++files;
    }
    EXPECT_GT(files, 300);
}
