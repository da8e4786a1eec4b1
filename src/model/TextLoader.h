#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "src/model/Encoding.h"

namespace veraz {
class ozMappedFile;
}

namespace Vorlith::Model {

class Buffer;

// Reads one file into a new buffer: maps it, detects or takes its encoding,
// decodes it in steps of kInputStep bytes and splits it into lines. One loader
// per load, on the caller's stack.
//
//   TextLoader loader;
//   std::shared_ptr<Buffer> buffer = loader.Load(path, kEncodingAuto);
//   if (!buffer) { /* missing, unreadable or empty: a new document instead */ }
//   loader.GetEncoding(); loader.GetLineEnd(); loader.GetUndecodableCount();
//
// With automatic detection, input the guessed encoding cannot decode means the
// guess was wrong and the file is tried as UTF-8. What no attempt decodes is
// never dropped silently: each undecodable byte becomes one U+FFFD, decoded in
// the encoding chosen first, and GetUndecodableCount() says how many.
class TextLoader {
public:
    static constexpr std::size_t kInputStep = 1024;
    static constexpr std::size_t kOutputArea = 6144;

    TextLoader();
    ~TextLoader();
    TextLoader(const TextLoader&) = delete;
    TextLoader& operator=(const TextLoader&) = delete;

    // Maps the file; false when it is missing, unreadable or empty.
    bool Open(const std::filesystem::path& path);
    // Null when Open fails; `forcedEncoding` 0 detects.
    std::shared_ptr<Buffer> Load(const std::filesystem::path& path, std::uint32_t forcedEncoding);

    std::uint32_t GetEncoding() const { return m_encoding; }
    std::uint32_t GetLineEnd() const { return m_lineEnd; }
    bool IsConversionFailed() const { return m_conversionFailed; }
    std::size_t GetUndecodableCount() const { return m_undecodable; }

private:
    enum class Outcome { Decoded, CannotOpen, Failed, Undecodable };
    // What to do with bytes the encoding cannot decode.
    enum class OnUndecodable { Fail, Replace };

    Outcome DecodeWithConverter(std::uint32_t encoding, OnUndecodable mode,
                                std::shared_ptr<Buffer>& result);
    std::shared_ptr<Buffer> DecodeUtf16Le();

    std::unique_ptr<veraz::ozMappedFile> m_file;
    std::uint32_t m_encoding = kEncodingAuto;
    std::uint32_t m_lineEnd = kLineEndCrLf;
    bool m_conversionFailed = false;
    std::size_t m_undecodable = 0;
};

}  // namespace Vorlith::Model
