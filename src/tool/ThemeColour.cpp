/*
 * Converts theme colours between "#RRGGBB[AA]" text and the packed rgb value, which keeps red in
 * the low byte. It also blends a translucent colour over a background.
 */
#include "src/tool/ThemeColour.h"

#include <cstdio>

namespace Vorlith::Tool {

namespace {

unsigned HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    // Any other character reads as 0, so "#GG0000" parses as black.
    return 0;
}

std::uint8_t HexByte(std::u16string_view text, std::size_t at) {
    return static_cast<std::uint8_t>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1]));
}

}  // namespace

ThemeColour ParseColour(std::u16string_view text) {
    ThemeColour colour;
    colour.set = true;
    if (text.size() < 7) return colour;
    // Digits are read in pairs after the first character: "#336699" gives red 0x33, green 0x66 and
    // blue 0x99. An eight-character text keeps alpha 0.
    colour.rgb = MakeRgb(HexByte(text, 1), HexByte(text, 3), HexByte(text, 5));
    if (text.size() >= 9) colour.alpha = HexByte(text, 7);
    return colour;
}

std::u16string ColourToString(const ThemeColour& colour) {
    char text[16];
    if (colour.alpha > 0) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", colour.Red(), colour.Green(),
                      colour.Blue(), colour.alpha);
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.Red(), colour.Green(),
                      colour.Blue());
    }
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::string RgbToString(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    return text;
}

std::uint32_t BlendColour(const ThemeColour& colour, std::uint32_t background) {
    if (colour.alpha == 0) return colour.rgb;
    // Alpha 128 gives p = 12800 / 255 = 50, so a channel of 200 over 0 becomes (0 * 50 + 200 * 50)
    // / 100 = 100. The largest sum, 255 * 100, fits easily in unsigned.
    const unsigned p = colour.alpha * 100u / 255u;
    std::uint32_t result = 0;
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const unsigned under = (background >> shift) & 0xFF;
        const unsigned over = (colour.rgb >> shift) & 0xFF;
        result |= ((under * (100 - p) + over * p) / 100) << shift;
    }
    return result;
}

}  // namespace Vorlith::Tool
