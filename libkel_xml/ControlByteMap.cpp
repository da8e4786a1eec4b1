/*
 * Prepare rewrites each C0 control byte that XML forbids as a private-use code point from the
 * lowest block of 32 the document does not already use. RestoreInPlace turns those code points
 * back into the original bytes. Prepare must run first: it records in the object whether mapping
 * happened and at which block base, and restoring reads only that record. The mapped text is held
 * in the object, so the view Prepare returns lasts until the next Prepare or the object's
 * destruction.
 */
#include "libkel_xml/ControlByteMap.h"

#include <algorithm>
#include <bitset>
#include <cctype>

namespace libkel_xml {

namespace {

constexpr char32_t kPrivateUseFirst = 0xE000;
constexpr char32_t kPrivateUseLast = 0xF8FF;
constexpr std::size_t kBlockSize = 32;
// U+E000..U+F8FF holds 6400 code points, which gives 200 blocks of 32.
constexpr std::size_t kBlockCount = (kPrivateUseLast - kPrivateUseFirst + 1) / kBlockSize;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsUtf8Name(std::string_view encoding) {
    // An empty name means no encoding was given and counts as UTF-8; US-ASCII bytes are also valid
    // UTF-8.
    return encoding.empty() || EqualsIgnoringCase(encoding, "UTF-8") ||
           EqualsIgnoringCase(encoding, "UTF8") || EqualsIgnoringCase(encoding, "US-ASCII");
}

// The encoding named in the XML declaration, or empty.
std::string_view DeclaredEncoding(std::string_view input) {
    // Skips a UTF-8 byte-order mark before looking for the declaration.
    if (input.substr(0, 3) == "\xEF\xBB\xBF") input.remove_prefix(3);
    if (input.substr(0, 5) != "<?xml") return {};
    const std::size_t end = input.find("?>");
    // Without a closing "?>", npos keeps the rest of the input as the declaration.
    const std::string_view declaration = input.substr(0, end);
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    // The first quote of either kind opens the value, and the same quote character must close it.
    at = declaration.find_first_of("\"'", at);
    if (at == std::string_view::npos) return {};
    const std::size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string_view::npos) return {};
    return declaration.substr(at + 1, close - at - 1);
}

bool LooksLikeUtf16(std::string_view input) {
    if (input.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(input[0]);
    const auto b1 = static_cast<unsigned char>(input[1]);
    // Besides either byte-order mark, a zero in either of the first two bytes is taken as unmarked
    // UTF-16.
    return (b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0;
}

void MarkBlock(char32_t codePoint, std::bitset<kBlockCount>& used) {
    if (codePoint >= kPrivateUseFirst && codePoint <= kPrivateUseLast) {
        used.set((codePoint - kPrivateUseFirst) / kBlockSize);
    }
}

// Private-use characters the document already holds, written out or as references.
std::bitset<kBlockCount> UsedBlocks(std::string_view input) {
    std::bitset<kBlockCount> used;
    // The loop stops two bytes short, so each lead byte can be read together with its two
    // followers.
    for (std::size_t i = 0; i + 2 < input.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(input[i]);
        // Lead bytes 0xEE and 0xEF begin the three-byte forms of U+E000..U+FFFF; MarkBlock ignores
        // anything past U+F8FF.
        if (b0 == 0xEE || b0 == 0xEF) {
            const auto b1 = static_cast<unsigned char>(input[i + 1]);
            const auto b2 = static_cast<unsigned char>(input[i + 2]);
            if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
                MarkBlock(((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu), used);
            }
        } else if (b0 == '&' && input[i + 1] == '#') {
            std::size_t j = i + 2;
            const bool hex = input[j] == 'x';
            if (hex) ++j;
            char32_t value = 0;
            // Accumulation stops once the value passes U+10FFFF, so a long digit run cannot
            // overflow; such a value lies outside the area and marks nothing.
            for (; j < input.size() && value <= 0x10FFFF; ++j) {
                const char c = input[j];
                if (c >= '0' && c <= '9') {
                    value = value * (hex ? 16 : 10) + static_cast<char32_t>(c - '0');
                } else if (hex && std::isxdigit(static_cast<unsigned char>(c))) {
                    // Lower-casing makes both "A".."F" and "a".."f" give 10..15.
                    value = value * 16 + static_cast<char32_t>(std::tolower(c) - 'a' + 10);
                } else {
                    break;
                }
            }
            // A reference with no digits, such as "&#;", leaves the value at 0, which marks
            // nothing.
            MarkBlock(value, used);
        }
    }
    return used;
}

// Writes the three-byte UTF-8 form, which is enough for every mapped value because each lies in
// U+E000..U+F8FF.
void AppendCodePoint(char32_t codePoint, std::string& out) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

}  // namespace

std::string_view ControlByteMap::Prepare(std::string_view input,
                                         std::string_view declaredEncoding) {
    // The record is reset first, so a map reused for another document never restores with an old
    // block.
    m_active = false;
    m_mapped.clear();
    if (std::none_of(input.begin(), input.end(),
                     [](char c) { return IsMappedByte(static_cast<unsigned char>(c)); })) {
        return input;
    }
    // Mapping happens only when the bytes are known to be UTF-8; otherwise the raw bytes go to the
    // parser unchanged.
    if (!IsUtf8Name(declaredEncoding) || LooksLikeUtf16(input) ||
        !IsUtf8Name(DeclaredEncoding(input))) {
        return input;
    }
    const std::bitset<kBlockCount> used = UsedBlocks(input);
    std::size_t block = 0;
    while (block < kBlockCount && used.test(block)) ++block;
    if (block == kBlockCount) return input;  // every block taken: parse strictly

    m_active = true;
    m_base = kPrivateUseFirst + static_cast<char32_t>(block * kBlockSize);
    m_mapped.reserve(input.size() + 64);
    for (char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsMappedByte(byte)) {
            // The byte, below 0x20, is its offset in the block; for example, ESC (0x1B) with base
            // U+E020 becomes U+E03B.
            AppendCodePoint(m_base + byte, m_mapped);
        } else {
            m_mapped.push_back(c);
        }
    }
    return m_mapped;
}

std::string ControlByteMap::Restore(std::string_view parsed) const {
    std::string text(parsed);
    RestoreInPlace(text);
    return text;
}

void ControlByteMap::RestoreInPlace(std::string& parsed) const {
    if (!m_active) return;
    // A 32-aligned block shares its first two UTF-8 bytes; the third gives the control byte.
    const char lead0 = static_cast<char>(0xE0 | (m_base >> 12));
    const char lead1 = static_cast<char>(0x80 | ((m_base >> 6) & 0x3F));
    const unsigned low = m_base & 0x3F;
    // Nothing before the first lead byte changes, so compaction starts there.
    std::size_t at = parsed.find(lead0);
    if (at == std::string::npos) return;
    std::size_t out = at;
    for (std::size_t i = at; i < parsed.size();) {
        if (parsed[i] == lead0 && i + 2 < parsed.size() && parsed[i + 1] == lead1) {
            const unsigned third = static_cast<unsigned char>(parsed[i + 2]) & 0x3F;
            // A three-byte sequence from another block, or one with a bad continuation byte, is
            // copied unchanged.
            if ((static_cast<unsigned char>(parsed[i + 2]) & 0xC0) == 0x80 && third >= low &&
                third < low + kBlockSize) {
                parsed[out++] = static_cast<char>(third - low);
                i += 3;
                continue;
            }
        }
        // The write position never runs ahead of the read position, so each byte is read before it
        // can be overwritten.
        parsed[out++] = parsed[i++];
    }
    parsed.resize(out);
}

}  // namespace libkel_xml
