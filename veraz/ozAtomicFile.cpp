/*
 * Writes a replacement file next to the target and swaps it in by rename. Open creates a uniquely
 * named hidden temporary and Write appends to it. Commit copies the old file's mode, syncs,
 * closes, renames and then syncs the folder. Fail and Discard form the error path: they keep the
 * first errno and remove the temporary. Calls must run Open, Write, Commit in that order.
 */
#include "veraz/ozAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

namespace veraz {
namespace {

std::filesystem::path ResolveTarget(const std::filesystem::path& target) {
    std::error_code ec;
    // Resolving a link lets the rename replace the file it points to rather than the link itself.
    // If resolution fails, the path is used as given.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) {
        auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) return resolved;
    }
    return target;
}

std::string RandomSuffix() {
    // Each thread gets one engine, seeded once, so concurrent writers never share generator state.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(8, '0');
    for (char& c : suffix) c = kDigits[engine() % 36];
    return suffix;
}

}  // namespace

ozAtomicFile::ozAtomicFile(std::filesystem::path target) : m_target(ResolveTarget(target)) {}

ozAtomicFile::~ozAtomicFile() { Discard(); }

bool ozAtomicFile::Fail() {
    // Only the first failure is kept. A zero errno is recorded as EIO, so Error() is nonzero after
    // any failure.
    if (m_error == 0) m_error = errno != 0 ? errno : EIO;
    Discard();
    return false;
}

bool ozAtomicFile::Open() {
    Discard();
    m_error = 0;
    auto folder = m_target.parent_path();
    if (folder.empty()) folder = ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The temporary sits in the target's folder so that the rename stays on one file system.
        auto candidate =
            folder / ("." + m_target.filename().string() + "." + RandomSuffix() + ".tmp");
        // 0666 so that the umask applies as it would to a newly created file.
        m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = candidate;
            return true;
        }
        // O_EXCL refuses an existing name, so a collision retries with a new suffix, up to 100
        // times. Any other error stops the loop at once.
        if (errno != EEXIST) break;
    }
    m_error = errno != 0 ? errno : EIO;
    return false;
}

bool ozAtomicFile::Write(const void* data, std::size_t size) {
    if (m_fd < 0) {
        if (m_error == 0) m_error = EBADF;
        return false;
    }
    const auto* in = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(m_fd, in, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail();
        }
        in += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ozAtomicFile::Commit() {
    if (m_fd < 0) {
        if (m_error == 0) m_error = EBADF;
        return false;
    }
    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0) {
        // Only the permission, setuid, setgid and sticky bits are copied.
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) return Fail();
        // Keeping the owner needs privileges; a plain user's own file already matches.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) errno = 0;
    }
    // The data reaches disk before the rename makes it visible under the target's name.
    if (::fsync(m_fd) != 0) return Fail();
    if (::close(m_fd) != 0) {
        // After close the descriptor is unusable whatever the result, so it is dropped before Fail
        // runs Discard.
        m_fd = -1;
        return Fail();
    }
    m_fd = -1;
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) return Fail();
    // Clearing the path stops a later Discard or the destructor from unlinking the file that is
    // now at the target path.
    m_temporary.clear();

    // Make the rename itself durable.
    auto folder = m_target.parent_path();
    if (folder.empty()) folder = ".";
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder is best effort. Its failure does not undo a rename that has already
    // happened.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void ozAtomicFile::Discard() {
    // Cleanup keeps errno as it found it, so the errno a caller observes is the one from the
    // failure.
    int savedErrno = errno;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    errno = savedErrno;
}

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    ozAtomicFile file(path);
    // Evaluation stops at the first failing step, and the destructor then removes any temporary.
    return file.Open() && file.Write(bytes) && file.Commit();
}

}  // namespace veraz
