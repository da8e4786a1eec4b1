/*
 * Wraps a std::string as a byte store that grows by appending and can be read as a pointer, a size
 * or a string_view.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veraz {

// A growable run of bytes: what encoders write into and file writers take.
class ozByteBuffer {
public:
    void Append(const void* data, std::size_t size);
    void Append(std::string_view bytes) { m_bytes.append(bytes); }
    void PushBack(std::uint8_t byte) { m_bytes.push_back(static_cast<char>(byte)); }

    const char* Data() const { return m_bytes.data(); }
    // Writable access lets a caller Resize first and then fill the bytes in place.
    char* Data() { return m_bytes.data(); }
    std::size_t Size() const { return m_bytes.size(); }
    bool Empty() const { return m_bytes.empty(); }
    // The view becomes invalid after any later append, resize or clear.
    std::string_view View() const { return m_bytes; }

    void Reserve(std::size_t size) { m_bytes.reserve(size); }
    void Resize(std::size_t size) { m_bytes.resize(size); }
    void Clear() { m_bytes.clear(); }

private:
    std::string m_bytes;
};

}  // namespace veraz
