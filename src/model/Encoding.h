#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Encoding and line-end codes of documents, their names, and the detector that
// guesses a file's encoding from its first bytes.
//
//   std::uint32_t code = DetectEncoding(bytes, std::min<std::size_t>(size, kDetectionSampleSize));
//   const char* iconvName = EncodingName(code);  // "CP932"
namespace Vorlith::Model {

inline constexpr std::uint32_t kEncodingAuto = 0;
inline constexpr std::uint32_t kEncodingIso2022Jp = 1;
inline constexpr std::uint32_t kEncodingCp932 = 2;
inline constexpr std::uint32_t kEncodingEucJp = 3;
inline constexpr std::uint32_t kEncodingUtf16Le = 4;
inline constexpr std::uint32_t kEncodingUtf16Be = 5;
inline constexpr std::uint32_t kEncodingUtf8 = 6;
inline constexpr std::uint32_t kEncodingUtf7 = 7;

inline constexpr std::uint32_t kLineEndCrLf = 0;
inline constexpr std::uint32_t kLineEndCr = 1;
inline constexpr std::uint32_t kLineEndLf = 2;
inline constexpr std::uint32_t kLineEndNotGiven = 3;  // only as an open-time override

// The detector never looks further than this into a file.
inline constexpr std::size_t kDetectionSampleSize = 4096;

// The iconv name of codes 1-7; null for any other code.
const char* EncodingName(std::uint32_t code);
// The name shown to the user for codes 1-7, empty for 0 (automatic); null for any other code.
const char16_t* EncodingDisplayName(std::uint32_t code);
// "CRLF", "CR", "LF" for 0-2; null for any other code.
const char* LineEndName(std::uint32_t code);
// The bytes written for a line end: CR LF for 0 and any unknown code, CR for 1, LF for 2.
std::string_view LineEndBytes(std::uint32_t code);

// 4 for FF FE, 5 for FE FF, 6 for EF BB BF, else 0.
std::uint32_t DetectBom(const std::uint8_t* bytes, std::size_t count);
// The encoding (1-6) of a file that starts with these bytes; looks at no more
// than kDetectionSampleSize of them. Pure ASCII gives CP932.
std::uint32_t DetectEncoding(const std::uint8_t* bytes, std::size_t count);

// The code of a reload command ("reload-sjis" gives 2); nullopt for any other name.
std::optional<std::uint32_t> ReloadCommandEncoding(std::string_view command);

struct ReloadCommand {
    const char* name;
    std::uint32_t encoding;
};
// The seven reload commands, for registering them with a command engine.
inline constexpr ReloadCommand kReloadCommands[] = {
    {"reload-jis", kEncodingIso2022Jp},   {"reload-sjis", kEncodingCp932},
    {"reload-euc-jp", kEncodingEucJp},    {"reload-utf16le", kEncodingUtf16Le},
    {"reload-utf16be", kEncodingUtf16Be}, {"reload-utf8", kEncodingUtf8},
    {"reload-utf7", kEncodingUtf7},
};

}  // namespace Vorlith::Model
