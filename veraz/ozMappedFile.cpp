/*
 * Loads a file for reading as one contiguous range. Regular files are mapped read-only, and
 * anything that mapping refuses is read in 64 KiB chunks into an owned string. Close undoes
 * whichever path was taken.
 */
#include "veraz/ozMappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include "veraz/ozFile.h"

namespace veraz {

ozMappedFile::~ozMappedFile() { Close(); }

bool ozMappedFile::Open(const std::filesystem::path& path) {
    Close();
    ozFile file;
    // The descriptor closes when file leaves scope, and a mapping made from it stays valid after
    // that.
    if (!file.Open(path)) return false;
    struct stat st {};
    if (::fstat(file.Descriptor(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return false;

    if (S_ISREG(st.st_mode)) {
        // A zero-length mapping is not allowed, so an empty file succeeds with a null pointer and
        // size 0.
        if (st.st_size == 0) return true;
        void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE,
                           file.Descriptor(), 0);
        if (map != MAP_FAILED) {
            ::madvise(map, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
            m_data = static_cast<const char*>(map);
            m_size = static_cast<std::size_t>(st.st_size);
            m_mapped = true;
            return true;
        }
    }

    char chunk[65536];
    for (;;) {
        std::int64_t n = file.Read(chunk, sizeof chunk);
        if (n < 0) {
            m_copy.clear();
            return false;
        }
        m_copy.append(chunk, static_cast<std::size_t>(n));
        // Read returns less than asked only at end of file, so a short chunk ends the loop.
        if (n < static_cast<std::int64_t>(sizeof chunk)) break;
    }
    m_data = m_copy.data();
    m_size = m_copy.size();
    return true;
}

void ozMappedFile::Close() {
    if (m_mapped) ::munmap(const_cast<char*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
    m_copy.clear();
    // Releases the copy's memory, not just its length.
    m_copy.shrink_to_fit();
}

}  // namespace veraz
