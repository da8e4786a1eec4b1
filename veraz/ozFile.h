#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace veraz {

enum class ozFileMode { Read, Write, ReadWrite };

// An open file descriptor that closes itself. Reads and writes loop over short
// transfers and EINTR, so a caller sees only "all of it", "end of file" or failure.
//
//   veraz::ozFile file;
//   if (file.Create(path) && file.Write(bytes.data(), bytes.size())) { ... }
class ozFile {
public:
    ozFile() = default;
    ~ozFile();
    ozFile(ozFile&& other) noexcept;
    ozFile& operator=(ozFile&& other) noexcept;
    ozFile(const ozFile&) = delete;
    ozFile& operator=(const ozFile&) = delete;

    // Opens an existing file.
    bool Open(const std::filesystem::path& path, ozFileMode mode = ozFileMode::Read);
    // Creates the file, or truncates it when it exists (create-always).
    bool Create(const std::filesystem::path& path, unsigned permissions = 0666);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }

    // Reads up to `size` bytes; returns the count read (less only at end of file), or -1.
    std::int64_t Read(void* data, std::size_t size);
    // Writes all `size` bytes or fails.
    bool Write(const void* data, std::size_t size);
    // Size in bytes, or -1.
    std::int64_t Size() const;

    static bool Exists(const std::filesystem::path& path);
    static std::optional<std::int64_t> FileSize(const std::filesystem::path& path);
    // Last modification time in nanoseconds since the epoch.
    static std::optional<std::int64_t> LastWriteTime(const std::filesystem::path& path);
    // A file counts as writable when its owner may write it; a missing file is not writable.
    static bool IsWritable(const std::filesystem::path& path);

private:
    int m_fd = -1;
};

}  // namespace veraz
