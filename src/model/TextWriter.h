#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorlith::App {
class Ui;
}

namespace Vorlith::Model {

class Buffer;

// Writes a buffer to a file in a document's encoding and line end: each line's
// text, and the line end between lines; nothing after the last line and never
// a byte-order mark (a file loaded with a final line end ends with one again,
// because its last line is empty). The file is replaced atomically: until the
// new contents are complete the old file stays as it was, and it keeps its
// permission bits.
//
//   if (!TextWriter::Save(path, kLineEndCrLf, kEncodingCp932, buffer, ui)) { /* ui was told */ }
class TextWriter {
public:
    enum class Error { None, CannotWrite, Unrepresentable };

    struct Result {
        Error error = Error::None;
        std::uint32_t line = 0;  // 1-based line of the first unit the encoding cannot hold
        explicit operator bool() const { return error == Error::None; }
    };

    static constexpr std::u16string_view kSaveFailedMessage = u"ファイルの保存に失敗しました。";

    // Writes and, on failure, shows the message that says why.
    static bool Save(const std::filesystem::path& path, std::uint32_t lineEnd,
                     std::uint32_t encoding, const Buffer& buffer, App::Ui& ui);
    // Writes without showing anything.
    static Result Write(const std::filesystem::path& path, std::uint32_t lineEnd,
                        std::uint32_t encoding, const Buffer& buffer);
    // The message for a unit the encoding cannot hold, on 1-based `line`.
    static std::u16string UnrepresentableMessage(std::uint32_t line);
};

}  // namespace Vorlith::Model
