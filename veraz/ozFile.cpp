/*
 * Wraps one POSIX descriptor with move-only ownership. Open and Create close any earlier
 * descriptor first, and Read and Write loop until the whole request is done. The destructor closes
 * the descriptor. The static helpers stat a path without opening it.
 */
#include "veraz/ozFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace veraz {

ozFile::~ozFile() { Close(); }

// The moved-from object is left at -1, so its destructor closes nothing.
ozFile::ozFile(ozFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

ozFile& ozFile::operator=(ozFile&& other) noexcept {
    // Without this check, self-assignment would close the descriptor it is about to keep.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool ozFile::Open(const std::filesystem::path& path, ozFileMode mode) {
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
        case ozFileMode::Read:
            flags |= O_RDONLY;
            break;
        case ozFileMode::Write:
            flags |= O_WRONLY;
            break;
        case ozFileMode::ReadWrite:
            flags |= O_RDWR;
            break;
    }
    // open is retried whenever a signal interrupts it.
    do {
        m_fd = ::open(path.c_str(), flags);
    } while (m_fd < 0 && errno == EINTR);
    return m_fd >= 0;
}

bool ozFile::Create(const std::filesystem::path& path, unsigned permissions) {
    Close();
    do {
        // As with any O_CREAT, the process umask reduces the permission bits.
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, permissions);
    } while (m_fd < 0 && errno == EINTR);
    return m_fd >= 0;
}

void ozFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::int64_t ozFile::Read(void* data, std::size_t size) {
    if (m_fd < 0) return -1;
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(m_fd, out + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // A zero-byte read means end of file, so the returned count falls short only there.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

bool ozFile::Write(const void* data, std::size_t size) {
    if (m_fd < 0) return false;
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(m_fd, in + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A partial write moves past the bytes written and loops for the rest.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::int64_t ozFile::Size() const {
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return -1;
    return st.st_size;
}

bool ozFile::Exists(const std::filesystem::path& path) {
    struct stat st {};
    // stat follows symbolic links, so a dangling link counts as missing.
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::int64_t> ozFile::FileSize(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_size;
}

std::optional<std::int64_t> ozFile::LastWriteTime(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // For example, 2 s and 5 ns gives 2000000005.
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

bool ozFile::IsWritable(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Only the owner's write bit is checked, not whether the calling process may write.
    return (st.st_mode & S_IWUSR) != 0;
}

}  // namespace veraz
