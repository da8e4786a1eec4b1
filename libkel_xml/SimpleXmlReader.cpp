/*
 * Feeds bytes to the XML parser from either an open file or a caller-owned memory range. Opening
 * one source first closes the other, and Read uses the file whenever one is open.
 */
#include "libkel_xml/SimpleXmlReader.h"

#include <algorithm>
#include <cstring>

namespace libkel_xml {

bool SimpleXmlReader::OpenFile(const std::filesystem::path& path) {
    Close();
    return m_file.Open(path, veraz::ozFileMode::Read);
}

void SimpleXmlReader::SetMemory(std::string_view bytes) {
    Close();
    m_memory = bytes;
}

void SimpleXmlReader::Close() {
    m_file.Close();
    m_memory = {};
}

// Returns 1 when fewer bytes than asked came back (the end of input), 0 when the buffer was
// filled, and -1 on a file read error. bytesRead is zeroed first so it is set on every path, and a
// count of zero or less reads nothing.
int SimpleXmlReader::Read(char* buffer, int byteCount, int* bytesRead) {
    *bytesRead = 0;
    if (byteCount <= 0) return 0;
    const auto wanted = static_cast<std::size_t>(byteCount);
    if (m_file.IsOpen()) {
        const std::int64_t count = m_file.Read(buffer, wanted);
        if (count < 0) return -1;
        *bytesRead = static_cast<int>(count);
        return static_cast<std::size_t>(count) < wanted ? 1 : 0;
    }
    const std::size_t count = std::min(wanted, m_memory.size());
    if (count > 0) std::memcpy(buffer, m_memory.data(), count);
    // The copied bytes are consumed, so the next call continues after them.
    m_memory.remove_prefix(count);
    *bytesRead = static_cast<int>(count);
    return count < wanted ? 1 : 0;
}

}  // namespace libkel_xml
