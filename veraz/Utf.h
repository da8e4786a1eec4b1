#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 conversion for the edges of the program (files, the log,
// property lists, shell input). Neither direction fails:
//   - an invalid UTF-8 sequence becomes one U+FFFD per maximal ill-formed subpart;
//   - a lone surrogate in UTF-16 becomes U+FFFD, a surrogate pair one 4-byte sequence.
//
//   std::u16string text = veraz::Utf8ToUtf16("日本語");
//   std::string bytes = veraz::Utf16ToUtf8(text);
namespace veraz {

inline constexpr char16_t kReplacementCharacter = 0xFFFD;

std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view text);

// Appending forms, for callers that reuse one output string.
void AppendUtf8ToUtf16(std::string_view bytes, std::u16string& out);
void AppendUtf16ToUtf8(std::u16string_view text, std::string& out);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace veraz
