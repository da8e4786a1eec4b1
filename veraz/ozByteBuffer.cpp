/*
 * Appends raw bytes to the buffer's string storage by pointer and count.
 */
#include "veraz/ozByteBuffer.h"

namespace veraz {

void ozByteBuffer::Append(const void* data, std::size_t size) {
    m_bytes.append(static_cast<const char*>(data), size);
}

}  // namespace veraz
