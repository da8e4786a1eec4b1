/*
 * Converts between UTF-8 and UTF-16 and checks UTF-8 for well-formedness. SequenceLength is the
 * decoding step shared by AppendUtf8ToUtf16 and IsValidUtf8: it returns either a sequence's length
 * and code point or the length of an ill-formed piece. Decoding writes one U+FFFD per such piece,
 * and encoding turns an unpaired surrogate into U+FFFD. Both Append functions size the output for
 * the worst case, write through a pointer and trim at the end.
 */
#include "veraz/Utf.h"

#include <cstdint>

namespace veraz {
namespace {

// Length of the well-formed sequence starting at `p`, or 0 when it is ill-formed.
// `ill` receives the length of the maximal ill-formed subpart (at least 1) in that case.
std::size_t SequenceLength(const unsigned char* p, const unsigned char* end, char32_t& code,
                           std::size_t& ill) {
    unsigned char lead = p[0];
    std::size_t need;
    // Narrowing the second byte's range per lead rejects overlong forms after E0 or F0, encoded
    // surrogates after ED, and values past U+10FFFF after F4.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        code = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        ill = 1;
        return 0;
    }
    for (std::size_t i = 1; i < need; ++i) {
        const unsigned char* q = p + i;
        bool ok = q < end && (i == 1 ? (*q >= lo && *q <= hi) : (*q >= 0x80 && *q <= 0xBF));
        if (!ok) {
            // The bytes read so far form the ill-formed piece, and the failing byte starts the
            // next step. Example: E6 97 41 fails at i=2, so two bytes become one replacement and
            // 41 is read next.
            ill = i;
            return 0;
        }
        code = (code << 6) | (*q & 0x3F);
    }
    return need;
}

}  // namespace

void AppendUtf8ToUtf16(std::string_view bytes, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    // One unit per byte at most: write through a pointer, then trim.
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char16_t* o = out.data() + start;
    while (p < end) {
        if (*p < 0x80) {
            *o++ = *p++;
            continue;
        }
        char32_t code = 0;
        std::size_t ill = 0;
        std::size_t n = SequenceLength(p, end, code, ill);
        // Skipping at least one byte keeps the loop moving through any input.
        if (n == 0) {
            *o++ = kReplacementCharacter;
            p += ill;
        } else if (code >= 0x10000) {
            // Above U+FFFF a surrogate pair is needed. For U+1F600, subtracting 0x10000 gives
            // 0xF600, so the units are 0xD83D and 0xDE00.
            code -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (code >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
            p += n;
        } else {
            *o++ = static_cast<char16_t>(code);
            p += n;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
    std::u16string out;
    AppendUtf8ToUtf16(bytes, out);
    return out;
}

void AppendUtf16ToUtf8(std::u16string_view text, std::string& out) {
    // Three bytes per unit at most (a pair of units takes four): write through a
    // pointer, then trim.
    const std::size_t start = out.size();
    out.resize(start + text.size() * 3);
    char* o = out.data() + start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A pair needs a high surrogate followed by a low one. A lone low, or a high at the
            // end or before a non-low unit, becomes U+FFFD.
            bool pair = c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                        text[i + 1] <= 0xDFFF;
            if (pair) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            } else {
                c = kReplacementCharacter;
            }
        }
        // Code points below 0x80 were handled above. This writes the lead byte of a two-, three-
        // or four-byte form, and the final continuation byte follows the branches.
        if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (c >> 12));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (c >> 18));
            *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    AppendUtf16ToUtf8(text, out);
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        char32_t code = 0;
        std::size_t ill = 0;
        std::size_t n = SequenceLength(p, end, code, ill);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

}  // namespace veraz
