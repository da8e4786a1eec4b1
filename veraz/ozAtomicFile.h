#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace veraz {

// Replaces a file without ever leaving it half written: the bytes go to a
// temporary file in the target's folder, which is synced and then renamed over
// the target. Until Commit() succeeds the old file is untouched; a writer
// destroyed without Commit() removes its temporary file.
// The new file keeps the old one's permission bits (and owner, where allowed);
// a symbolic link is followed, so the link stays and its target is replaced.
//
//   veraz::ozAtomicFile out(path);
//   if (!out.Open() || !out.Write(data, size) || !out.Commit()) report(out.Error());
class ozAtomicFile {
public:
    explicit ozAtomicFile(std::filesystem::path target);
    ~ozAtomicFile();
    ozAtomicFile(const ozAtomicFile&) = delete;
    ozAtomicFile& operator=(const ozAtomicFile&) = delete;

    bool Open();
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    bool Commit();
    void Discard();

    // errno of the first failure, 0 when none.
    int Error() const { return m_error; }
    const std::filesystem::path& Target() const { return m_target; }

private:
    bool Fail();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    int m_error = 0;
};

// Writes `bytes` to `path` through an ozAtomicFile; false (old file intact) on failure.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

}  // namespace veraz
