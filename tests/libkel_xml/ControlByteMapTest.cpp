#include <gtest/gtest.h>

#include <string>

#include "libkel_xml/ControlByteMap.h"

using libkel_xml::ControlByteMap;

TEST(ControlByteMap, MapsOnlyForbiddenBytesAndRestoresExactly) {
    ControlByteMap map;
    EXPECT_EQ(map.Prepare("<a>\t\r\n</a>"), "<a>\t\r\n</a>");
    EXPECT_FALSE(map.Active());

    const std::string document = "<a>\x03\x1b</a>";
    const std::string prepared(map.Prepare(document));
    ASSERT_TRUE(map.Active());
    EXPECT_EQ(prepared, "<a>\xEE\x80\x83\xEE\x80\x9B</a>");
    EXPECT_EQ(map.Restore(prepared), document);

    // Every block in use: nothing is mapped and the parser sees the raw bytes.
    std::string crowded = "<a>\x03";
    for (char32_t block = 0xE000; block <= 0xF8FF; block += 32) {
        crowded += "&#" + std::to_string(block) + ";";
    }
    EXPECT_EQ(map.Prepare(crowded), crowded);
    EXPECT_FALSE(map.Active());

    // Text from the parser next to a mapped character, with UTF-8 that only looks similar.
    map.Prepare("\x01");
    EXPECT_EQ(map.Restore("\xEE\x80\x81x\xEE\x80\xA1\xEE\x81\x81\xEE\x80"),
              "\x01x\xEE\x80\xA1\xEE\x81\x81\xEE\x80");
}
