/*
 * Maps encoding and line-end codes to names and bytes, and guesses the encoding of raw file bytes.
 * DetectBom looks only at a byte-order mark. DetectEncoding samples the start of the bytes and
 * runs Shift-JIS, EUC-JP and UTF-8 scanners side by side in one pass, then picks by score. A NUL
 * byte, an escape sequence or the strict UTF-8 check settles the result earlier.
 * ReloadCommandEncoding maps a reload command's name to its encoding.
 */
#include "src/model/Encoding.h"

#include <algorithm>

namespace Vorlith::Model {
namespace {

// Indexed by encoding code; slot 0 has no name, so EncodingName returns null for it, as it does
// for a code past the end.
constexpr const char* kEncodingNames[] = {nullptr,    "ISO-2022-JP", "CP932", "EUC-JP",
                                          "UTF-16LE", "UTF-16BE",    "UTF-8", "UTF-7"};
constexpr const char16_t* kEncodingDisplayNames[] = {
    u"", u"ISO-2022-JP", u"CP932", u"EUC-JP", u"UTF-16LE", u"UTF-16BE", u"UTF-8", u"UTF-7"};
constexpr const char* kLineEndNames[] = {"CRLF", "CR", "LF"};

bool InRange(std::uint8_t b, std::uint8_t low, std::uint8_t high) { return b >= low && b <= high; }

// Whether `bytes` is well-formed UTF-8 holding at least one multi-byte
// sequence. A sequence cut off by the end of the sample still counts as valid
// when its bytes so far are.
bool IsStrictUtf8Sample(const std::uint8_t* bytes, std::size_t count) {
    bool multiByte = false;
    std::size_t i = 0;
    // Example: E3 81 82 passes, since E3 opens three bytes and 81 and 82 fit 0x80-0xBF, so the
    // result is true; pure ASCII gives false.
    while (i < count) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
        if (InRange(lead, 0xC2, 0xDF)) {
            length = 2;
        } else if (InRange(lead, 0xE0, 0xEF)) {
            length = 3;
            // Only the second byte's range is narrowed for these leads; later bytes always take
            // 0x80-0xBF.
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (InRange(lead, 0xF0, 0xF4)) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
        } else {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // A sequence cut off by the end of the sample stops the scan with the answer so far,
            // so a sample whose only multi-byte sequence is cut off is rejected.
            if (i + k >= count) return multiByte;
            const std::uint8_t b = bytes[i + k];
            if (k == 1 ? !InRange(b, low, high) : !InRange(b, 0x80, 0xBF)) return false;
        }
        multiByte = true;
        i += length;
    }
    return multiByte;
}

}  // namespace

const char* EncodingName(std::uint32_t code) {
    return code < std::size(kEncodingNames) ? kEncodingNames[code] : nullptr;
}

const char16_t* EncodingDisplayName(std::uint32_t code) {
    return code < std::size(kEncodingDisplayNames) ? kEncodingDisplayNames[code] : nullptr;
}

const char* LineEndName(std::uint32_t code) {
    return code < std::size(kLineEndNames) ? kLineEndNames[code] : nullptr;
}

std::string_view LineEndBytes(std::uint32_t code) {
    switch (code) {
        case kLineEndCr:
            return "\r";
        case kLineEndLf:
            return "\n";
        default:
            // Any code other than CR and LF, unknown codes included, writes CR LF.
            return "\r\n";
    }
}

std::uint32_t DetectBom(const std::uint8_t* bytes, std::size_t count) {
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return kEncodingUtf16Le;
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return kEncodingUtf16Be;
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return kEncodingUtf8;
    return kEncodingAuto;
}

std::uint32_t DetectEncoding(const std::uint8_t* bytes, std::size_t count) {
    count = std::min(count, kDetectionSampleSize);
    const bool bigEndianMark = count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return kEncodingUtf8;
    if (count == 0) return kEncodingCp932;

    int escapeState = 0;

    bool sjisValid = true;
    bool sjisInPair = false;  // the next byte is the trail of a pair, never a lead
    std::uint32_t sjisScore = 0;

    bool eucPending = false;
    std::uint32_t eucScore = 0;

    bool utf8Valid = true;
    int utf8State = 0;
    std::uint8_t utf8Lead = 0;
    std::uint32_t utf8Score = 0;

    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        // Any NUL byte decides UTF-16 at once, and big-endian only when the sample starts with FE
        // FF.
        if (b == 0) return bigEndianMark ? kEncodingUtf16Be : kEncodingUtf16Le;

        // ESC, then 0x24 or 0x28, then 0x40, 0x42 or 0x4A returns ISO-2022-JP at the third byte;
        // any other byte resets the match.
        if (escapeState == 0) {
            if (b == 0x1B) escapeState = 1;
        } else if (escapeState == 1) {
            escapeState = (b == 0x24 || b == 0x28) ? 2 : 0;
        } else {
            if (b == 0x40 || b == 0x42 || b == 0x4A) return kEncodingIso2022Jp;
            escapeState = 0;
        }

        if (sjisValid) {
            // A lead in 0x81-0x9F or 0xE0-0xFC needs a trail in 0x40-0x7E or 0x80-0xFC. One bad
            // trail rules out Shift-JIS for the rest of the sample, and each good pair scores one.
            if (sjisInPair) {
                sjisInPair = false;
                if (InRange(b, 0x40, 0x7E) || InRange(b, 0x80, 0xFC))
                    ++sjisScore;
                else
                    sjisValid = false;
            } else if (InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC)) {
                sjisInPair = true;
            }
        }

        // Counts pairs of bytes in 0xA1-0xFE, with 0x8E also opening a pair; bytes outside both
        // ranges leave a pending pair open.
        if (b == 0x8E) {
            eucPending = true;
        } else if (InRange(b, 0xA1, 0xFE)) {
            if (eucPending) {
                ++eucScore;
                eucPending = false;
            } else {
                eucPending = true;
            }
        }

        if (utf8Valid) {
            // A lead in 0xC0-0xDF scores at its second byte and one in 0xE0-0xEF at its third; a
            // bad second byte stops UTF-8 scoring.
            if (utf8State == 0) {
                if (InRange(b, 0xC0, 0xEF)) {
                    utf8Lead = b;
                    utf8State = 1;
                }
            } else if (utf8State == 1) {
                if (!InRange(b, 0x80, 0xBF)) {
                    utf8Valid = false;
                } else if (utf8Lead <= 0xDF) {
                    ++utf8Score;
                    utf8State = 0;
                } else {
                    utf8State = 2;
                }
            } else {
                ++utf8Score;
                utf8State = 0;
            }
        }
    }

    if (!sjisValid) sjisScore = 0;
    if (!utf8Valid) utf8Score = 0;
    // Japanese UTF-8 often ties with the Shift-JIS counter (a three-byte
    // character also reads as a pair and a half-width byte); text that is
    // strictly valid UTF-8 is practically never meant as CP932 or EUC-JP.
    if (IsStrictUtf8Sample(bytes, count)) return kEncodingUtf8;
    // UTF-8 and EUC-JP each need a strictly higher score than both others, so equal or zero scores
    // end in CP932.
    if (utf8Valid && utf8Score > sjisScore && utf8Score > eucScore) return kEncodingUtf8;
    if (eucScore > sjisScore && eucScore > utf8Score) return kEncodingEucJp;
    return kEncodingCp932;
}

std::optional<std::uint32_t> ReloadCommandEncoding(std::string_view command) {
    // Searches by exact name and returns nullopt when no entry matches.
    for (const ReloadCommand& entry : kReloadCommands)
        if (command == entry.name) return entry.encoding;
    return std::nullopt;
}

}  // namespace Vorlith::Model
