/*
 * Turns a key-equivalent text into a virtual-key code and modifier bits, one character at a time.
 * Modifier characters add bits, and punctuation is looked up in a table carrying its own codes.
 * Letters and digits become the code of their capital or digit character, with Shift added for
 * capitals and for the shifted digit characters. The first character with no key stops parsing and
 * is logged.
 */
#include "src/bundle/KeyEquivalent.h"

#include "veraz/log/ozLog.h"

namespace Vorlith::Bundle {

namespace {

// kKeyNames, kLowerKeys and kShiftedKeys share positions: a character found at index i in either
// of the other two maps to kKeyNames[i]. For example, ! is at index 26 of kShiftedKeys, giving key
// '1' (0x31) with Shift.
constexpr std::u16string_view kKeyNames = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789";
constexpr std::u16string_view kLowerKeys = u"abcdefghijklmnopqrstuvwxyz123456789";
// Capitals, then the characters typed with Shift on the digits 1 to 9.
constexpr std::u16string_view kShiftedKeys = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ!\"#$%&'()";

struct Punctuation {
    char16_t character;
    bool shift;
    std::uint32_t key;
};

// JIS layout: the shifted characters share the key of the unshifted one.
constexpr Punctuation kPunctuation[] = {
    {u'\n', false, 0x0D}, {u' ', false, 0x20},  {u':', false, 0xBA}, {u';', false, 0xBB},
    {u',', false, 0xBC},  {u'-', false, 0xBD},  {u'.', false, 0xBE}, {u'/', false, 0xBF},
    {u'[', false, 0xDB},  {u'\\', false, 0xDC}, {u']', false, 0xDD}, {u'*', true, 0xBA},
    {u'<', true, 0xBB},   {u'=', true, 0xBC},   {u'>', true, 0xBD},  {u'?', true, 0xBE},
    {u'`', true, 0xBF},   {u'{', true, 0xC0},   {u'|', true, 0xDB},  {u'}', true, 0xDC},
    {u'_', true, 0xDE},
};

}  // namespace

KeyEquivalent ParseKeyEquivalent(std::u16string_view text) {
    KeyEquivalent result;
    if (text.empty()) return result;
    for (const char16_t c : text) {
        if (c == u'^') {
            result.modifiers |= kKeyModifierCaret;
            continue;
        }
        if (c == u'~' || c == 0x1B) {
            result.modifiers |= kKeyModifierTilde;
            continue;
        }
        if (c == u'@') {
            result.modifiers |= kKeyModifierAt;
            continue;
        }
        bool known = false;
        // Punctuation is tried before the letter tables, and its shift flag adds Shift.
        for (const Punctuation& entry : kPunctuation) {
            if (entry.character != c) continue;
            if (entry.shift) result.modifiers |= kKeyModifierShift;
            result.key = entry.key;
            known = true;
            break;
        }
        if (known) continue;
        // Shifted characters are tried before lower ones, so A sets Shift while a does not. Digits
        // appear only in kLowerKeys and give their own code without Shift.
        if (const auto at = kShiftedKeys.find(c); at != std::u16string_view::npos) {
            result.modifiers |= kKeyModifierShift;
            result.key = kKeyNames[at];
            continue;
        }
        if (const auto at = kLowerKeys.find(c); at != std::u16string_view::npos) {
            result.key = kKeyNames[at];
            continue;
        }
        // Returns with valid false, but with the modifiers and any key gathered before the bad
        // character.
        veraz::LogWriteFormat(kKeyEquivalentLogChannel, "Invalid key stroke. [[ %04x ]] %04X",
                              static_cast<unsigned>(c), static_cast<unsigned>(c));
        return result;
    }
    result.valid = true;
    return result;
}

}  // namespace Vorlith::Bundle
