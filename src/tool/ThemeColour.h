#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorlith::Tool {

// One colour of a theme. `rgb` keeps red in the low byte, green in the next and
// blue in the third, as the drawing code expects. Alpha 0 means opaque (a file
// colour written with six digits); `set` tells whether the file named the colour.
struct ThemeColour {
    std::uint32_t rgb = 0;
    std::uint8_t alpha = 0;
    bool set = false;

    std::uint8_t Red() const { return rgb & 0xFF; }
    std::uint8_t Green() const { return (rgb >> 8) & 0xFF; }
    std::uint8_t Blue() const { return (rgb >> 16) & 0xFF; }

    friend bool operator==(const ThemeColour&, const ThemeColour&) = default;
};

inline constexpr std::uint32_t MakeRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return red | (green << 8) | (static_cast<std::uint32_t>(blue) << 16);
}

// "#RRGGBB" or "#RRGGBBAA" into a set colour. The first character is never
// examined; a text shorter than 7 characters is black; a character that is not
// a hexadecimal digit counts as the digit 0, so every text has one fixed value.
ThemeColour ParseColour(std::u16string_view text);

// "#RRGGBBAA" when the alpha is above 0, else "#RRGGBB", in upper case.
std::u16string ColourToString(const ThemeColour& colour);

// "#RRGGBB" of a 24-bit colour, in upper case.
std::string RgbToString(std::uint32_t rgb);

// The colour as the screen shows it over `background`: unchanged when opaque,
// otherwise mixed by whole percents, p = alpha * 100 / 255, each channel
// (background * (100 - p) + colour * p) / 100, all in integers.
std::uint32_t BlendColour(const ThemeColour& colour, std::uint32_t background);

}  // namespace Vorlith::Tool
