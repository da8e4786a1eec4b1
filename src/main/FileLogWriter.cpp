/*
 * Implements a log handler that appends each line to a file. UTF-16 lines are converted to UTF-8,
 * and every write is serialised by one mutex.
 */
#include "src/main/FileLogWriter.h"

#include <cstdlib>

#include "veraz/Utf.h"

namespace Vorlith::detail {

FileLogWriter::FileLogWriter(const std::filesystem::path& file) {
    std::error_code ec;
    // Folder errors land in ec and are ignored, so only Create decides whether the file opens.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    m_file.Create(file, 0644);
}

void FileLogWriter::WriteWide(std::u16string_view line) {
    std::string bytes;
    veraz::AppendUtf16ToUtf8(line, bytes);
    WriteNarrow(bytes);
}

void FileLogWriter::WriteNarrow(std::string_view line) {
    std::lock_guard lock(m_lock);
    if (!m_file.IsOpen()) return;
    // One write per line, so that a crash never leaves half a line behind.
    m_bytes.assign(line);
    m_bytes.append("\r\n");
    m_file.Write(m_bytes.data(), m_bytes.size());
}

std::filesystem::path FileLogWriter::DefaultPath() {
    std::filesystem::path state;
    // XDG_STATE_HOME counts only when it starts with '/'. Otherwise HOME is used, and without HOME
    // the system temp folder.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') {
        state = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        state = std::filesystem::path(home) / ".local" / "state";
    } else {
        state = std::filesystem::temp_directory_path();
    }
    return state / "vorlith" / "Vorlith.log";
}

}  // namespace Vorlith::detail
