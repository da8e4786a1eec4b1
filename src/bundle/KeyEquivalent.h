#pragma once

#include <cstdint>
#include <string_view>

// The "keyEquivalent" of a bundle command, snippet or grammar, turned into a
// virtual-key code and a modifier set. Punctuation maps to the keys of the
// Japanese (JIS) keyboard layout.
//
//   KeyEquivalent key = ParseKeyEquivalent(u"^@k");  // key 0x4B, modifiers 0x108
//   if (key.valid) Bind(key.key, key.modifiers);
namespace Vorlith::Bundle {

inline constexpr std::uint32_t kKeyModifierShift = 0x4;
inline constexpr std::uint32_t kKeyModifierAt = 0x8;       // "@"
inline constexpr std::uint32_t kKeyModifierCaret = 0x100;  // "^"
inline constexpr std::uint32_t kKeyModifierTilde = 0x200;  // "~" or ESC

// The log channel that receives the invalid-key diagnostic; off unless the
// user switches diagnostics on.
inline constexpr int kKeyEquivalentLogChannel = 3;

struct KeyEquivalent {
    std::uint32_t key = 0;  // virtual-key code, 0 when none
    std::uint32_t modifiers = 0;
    bool valid = false;  // every character was understood (and there was one)

    friend bool operator==(const KeyEquivalent&, const KeyEquivalent&) = default;
};

// Never fails: an empty text, or one holding a character without a key, gives
// an invalid result (parsing stops at that character and logs it). A later key
// character replaces an earlier one; modifiers accumulate.
KeyEquivalent ParseKeyEquivalent(std::u16string_view text);

}  // namespace Vorlith::Bundle
