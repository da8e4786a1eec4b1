#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace veraz {

// A whole file mapped read-only into memory. An empty file maps to an empty view;
// a file that cannot be mapped (a pipe, a device) is read into memory instead, so
// callers see one contiguous range either way. Not copyable: it owns the mapping.
class ozMappedFile {
public:
    ozMappedFile() = default;
    ~ozMappedFile();
    ozMappedFile(const ozMappedFile&) = delete;
    ozMappedFile& operator=(const ozMappedFile&) = delete;

    bool Open(const std::filesystem::path& path);
    void Close();

    const char* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    std::string_view View() const { return {m_data, m_size}; }

private:
    const char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;  // true: m_data is an mmap; false: m_data points into m_copy
    std::string m_copy;
};

}  // namespace veraz
