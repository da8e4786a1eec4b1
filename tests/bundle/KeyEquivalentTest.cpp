/*
 * Checks ParseKeyEquivalent, which turns key-equivalent text into a key code, a modifier mask and
 * a validity flag. Table-driven cases go through Check, which compares all three fields. They
 * cover modifier prefixes and letters, punctuation mapped as on a JIS layout, and text that stops
 * parsing. The last test installs a capturing log to show that an invalid character is logged only
 * once the key-equivalent channel is enabled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/bundle/KeyEquivalent.h"
#include "veraz/Utf.h"
#include "tests/LogCapture.h"
#include "veraz/log/ozLog.h"

using namespace Vorlith::Bundle;

namespace {

// One expected parse: the input text and the key, modifiers and valid flag it must give.
struct Case {
    std::u16string text;
    std::uint32_t key;
    std::uint32_t modifiers;
    bool valid;
};

void Check(const Case& c) {
    // Labels failures with the input, converted to UTF-8 for the trace.
    SCOPED_TRACE(veraz::Utf16ToUtf8(c.text));
    const KeyEquivalent parsed = ParseKeyEquivalent(c.text);
    EXPECT_EQ(parsed.key, c.key);
    EXPECT_EQ(parsed.modifiers, c.modifiers);
    EXPECT_EQ(parsed.valid, c.valid);
}

}  // namespace

TEST(KeyEquivalent, ModifiersAndLetters) {
    // The masks add up: ^ gives 0x100, @ 0x8, ~ 0x200 and shift 0x4, so ^~@p gives 0x100 + 0x200 +
    // 0x8 = 0x308; letters give the capital's code, so k and K both give 0x4B.
    const Case cases[] = {
        {u"^@k", 0x4B, 0x108, true},
        {u"k", 0x4B, 0, true},
        {u"K", 0x4B, 0x4, true},  // a capital is the shifted letter
        {u"~@.", 0xBE, 0x208, true},
        {u"\x1B"
         u"a",
         0x41, 0x200, true},  // ESC stands for "~"
        {u"^~@p", 0x50, 0x308, true},
        {u"9", 0x39, 0, true},
        {u"ab", 0x42, 0, true},    // the last key character wins
        {u"^^^", 0, 0x100, true},  // modifiers alone are valid, with no key
    };
    for (const Case& c : cases) Check(c);
}

TEST(KeyEquivalent, JisPunctuation) {
    // Punctuation maps to a key, plus shift where needed, so * is the shifted : key (0xBA with
    // modifier 4) and = is the shifted , key; a line feed gives the Return key 0x0D.
    const Case cases[] = {
        {u"\n", 0x0D, 0, true},
        {u" ", 0x20, 0, true},
        {u":", 0xBA, 0, true},
        {u";", 0xBB, 0, true},
        {u",", 0xBC, 0, true},
        {u"-", 0xBD, 0, true},
        {u".", 0xBE, 0, true},
        {u"/", 0xBF, 0, true},
        {u"[", 0xDB, 0, true},
        {u"\\", 0xDC, 0, true},
        {u"]", 0xDD, 0, true},
        {u"*", 0xBA, 4, true},
        {u"<", 0xBB, 4, true},
        {u"=", 0xBC, 4, true},
        {u">", 0xBD, 4, true},
        {u"?", 0xBE, 4, true},
        {u"`", 0xBF, 4, true},
        {u"{", 0xC0, 4, true},
        {u"|", 0xDB, 4, true},
        {u"}", 0xDC, 4, true},
        {u"_", 0xDE, 4, true},
        {u"~=", 0xBC, 0x204, true},
        // The characters above the digits 1 to 9 are shifted digits.
        {u"!", 0x31, 4, true},
        {u"\"", 0x32, 4, true},
        {u"#", 0x33, 4, true},
        {u"$", 0x34, 4, true},
        {u"%", 0x35, 4, true},
        {u"&", 0x36, 4, true},
        {u"'", 0x37, 4, true},
        {u"(", 0x38, 4, true},
        {u")", 0x39, 4, true},
    };
    for (const Case& c : cases) Check(c);
}

TEST(KeyEquivalent, InvalidTextStopsParsing) {
    // Empty text is invalid too, and every case here ends with valid false, whatever was read
    // first.
    const Case cases[] = {
        {u"", 0, 0, false},
        {u"0", 0, 0, false},
        {u"+", 0, 0, false},
        {u"\r", 0, 0, false},           // a lone carriage return, as real bundles hold
        {u"\x03", 0, 0, false},         // a raw control character
        {u"~$\r", 0x34, 0x204, false},  // what came before the bad character stays
        {u"^\xF706", 0, 0x100, false},  // a function-key character
        {u"0^", 0, 0, false},           // nothing after the bad character is read
    };
    for (const Case& c : cases) Check(c);
}

TEST(KeyEquivalent, InvalidCharacterIsLoggedOnlyWhenDiagnosticsAreOn) {
    // Captures log lines through a handler on a freshly installed log that starts with the default
    // channel states.
    auto handler = std::make_shared<LogCapture>();
    auto log = std::make_shared<veraz::ozLog>();
    log->SetHandler(handler);
    log->SetDefaultChannelStates();
    veraz::ozLog::Install(log);

    // With the default channel states, the invalid + leaves no line.
    ParseKeyEquivalent(u"^+");
    EXPECT_TRUE(handler->lines.empty());

    // Once the channel is enabled, only the function-key text writes a line; ^k is valid and logs
    // nothing.
    log->Channel(kKeyEquivalentLogChannel)->SetEnabled(true);
    ParseKeyEquivalent(u"^\xF706");
    ParseKeyEquivalent(u"^k");
    // Uninstalls the log before checking, so later code does not write to this handler.
    veraz::ozLog::Install(nullptr);
    EXPECT_EQ(handler->lines, std::vector<std::u16string>{u"Invalid key stroke. [[ f706 ]] F706"});
}
