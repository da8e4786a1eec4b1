#include <gtest/gtest.h>

#include <string>

#include "src/model/Encoding.h"

using namespace Vorlith::Model;

namespace {

std::uint32_t Detect(std::string_view bytes) {
    return DetectEncoding(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(Encoding, Names) {
    EXPECT_STREQ(EncodingName(2), "CP932");
    EXPECT_STREQ(EncodingName(7), "UTF-7");
    EXPECT_EQ(EncodingName(0), nullptr);
    EXPECT_EQ(EncodingName(8), nullptr);
    EXPECT_EQ(std::u16string(EncodingDisplayName(1)), u"ISO-2022-JP");
    EXPECT_EQ(std::u16string(EncodingDisplayName(0)), u"");
    EXPECT_EQ(EncodingDisplayName(8), nullptr);
    EXPECT_STREQ(LineEndName(0), "CRLF");
    EXPECT_STREQ(LineEndName(2), "LF");
    EXPECT_EQ(LineEndName(3), nullptr);
    EXPECT_EQ(ReloadCommandEncoding("reload-euc-jp"), 3u);
    EXPECT_EQ(ReloadCommandEncoding("reload-utf16be"), 5u);
    EXPECT_EQ(ReloadCommandEncoding("reload"), std::nullopt);
}

TEST(Encoding, DetectBom) {
    const struct {
        std::string bytes;
        std::uint32_t code;
    } cases[] = {
        {"\xff\xfe", 4}, {"\xfe\xff", 5}, {"\xef\xbb\xbf", 6}, {"\xef\xbb", 0}, {"abc", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DetectBom(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()),
                  c.code);
    }
}

TEST(Encoding, DetectEncoding) {
    const std::string ascii4096(4096, 'a');
    const struct {
        const char* name;
        std::string bytes;
        std::uint32_t code;
    } cases[] = {
        // Marks and the tests that decide at once.
        {"UTF-8 mark before CP932 bytes", "\xef\xbb\xbf\x93\xfa\x96\x7b", 6},
        {"empty", "", 2},
        {"zero byte", std::string("ab\0c", 4), 4},
        {"zero byte after FE FF", std::string("\xfe\xff\0a", 4), 5},
        {"zero byte past the sample", ascii4096 + std::string("\0", 1), 2},
        {"ESC $ B late in the sample", std::string(4000, 'a') + "\x1b$B", 1},
        {"ESC ( J", "ab\x1b(Jcd", 1},
        {"ESC $ B past the sample", ascii4096 + "\x1b$B", 2},
        {"ESC $ without a final byte", "\x1b$Z", 2},
        // Counters.
        {"pure ASCII", "hello, world\r\n", 2},
        {"CP932", "\x93\xfa\x96\x7b\x8c\xea", 2},
        {"EUC-JP", "\xc6\xfc\xcb\xdc\xb8\xec", 3},
        {"UTF-8", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 6},
        {"Shift-JIS and EUC-JP tie", "\xe0\xa1", 2},
        {"UTF-8 cut by the end of the sample", std::string(4090, 'a') + "\xe6\x97\xa5\xe6\x9c\xac",
         6},
        // Former bugs.
        // One three-byte character ties all three counters at 1; strictly valid UTF-8 wins.
        {"UTF-8 tying with Shift-JIS", "\xe6\x97\xa5", 6},
        // The same tie with a byte that is never UTF-8 keeps the tie rule.
        {"tie, not strictly UTF-8", "\xe6\x97\xa5\xf5", 2},
        // A Shift-JIS trail byte that looks like a lead must not start a pair:
        // 88 E0 is one pair, so 7F is a lone ASCII byte, not a bad trail, and
        // Shift-JIS ties with EUC-JP at 2.
        {"trail byte is not a lead", "\x88\xe0\x7f\xc6\xfc\xcb\xdc", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Detect(c.bytes), c.code);
    }
}
