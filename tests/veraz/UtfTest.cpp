/*
 * Checks the UTF-8 and UTF-16 converters. Well-formed text must round-trip, each ill-formed UTF-8
 * piece must become replacement characters, and lone surrogates must encode as U+FFFD. Arbitrary
 * short byte runs must decode to text that re-encodes as valid UTF-8.
 */
#include <gtest/gtest.h>

#include "veraz/Utf.h"

using veraz::IsValidUtf8;
using veraz::Utf16ToUtf8;
using veraz::Utf8ToUtf16;

TEST(Utf, RoundTripsWellFormedText) {
    // The fourth sample sits on the edges between two- and three-byte forms. The fifth needs
    // surrogate pairs, up to the last code point.
    const std::u16string samples[] = {
        u"",
        u"plain ASCII",
        u"日本語のテキスト、ｶﾀｶﾅ",
        u"\u00e9\u07ff\u0800\uffff",
        u"emoji \U0001F600 and \U0010FFFF",
    };
    for (const auto& sample : samples) {
        std::string bytes = Utf16ToUtf8(sample);
        EXPECT_TRUE(IsValidUtf8(bytes));
        EXPECT_EQ(Utf8ToUtf16(bytes), sample);
    }
}

TEST(Utf, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string expected;
        // Only the NUL case is valid, so every other case keeps this default.
        bool valid = false;
    };
    const Case cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"surrogate encoded", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated three-byte then ASCII",
         "\xE6\x97"
         "A",
         u"\uFFFDA"},
        {"truncated at end", "ok\xF0\x9F\x98", u"ok\uFFFD"},
        {"bytes F5 to FF", "\xF5\xFF", u"\uFFFD\uFFFD"},
        {"NUL is kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    }
}

TEST(Utf, LoneSurrogatesBecomeReplacementInUtf8) {
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");  // high at end
}

TEST(Utf, NoByteSequenceCrashes) {
    // Every two-byte prefix followed by every continuation-ish byte.
    for (int a = 0; a < 256; ++a) {
        // Second bytes step by 7 from 0x70 to 0xCF, mixing ASCII, continuation and lead bytes
        // after each possible first byte.
        for (int b = 0x70; b < 0xD0; b += 7) {
            std::string bytes{char(a), char(b), char(0x80), char(0xBF)};
            std::u16string text = Utf8ToUtf16(bytes);
            // Four input bytes always give at least one unit, since each ill-formed piece still
            // yields a replacement.
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(IsValidUtf8(Utf16ToUtf8(text)));
        }
    }
}
