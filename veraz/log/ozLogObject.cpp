/*
 * Implements one log channel. Each write checks the enabled flag without locking, then takes the
 * channel lock, rebuilds the shared line buffer as indentation followed by text, and hands it to
 * the handler. Indentation is an atomic counter changed outside the lock, so a line reads it once,
 * when the line starts. WriteFormat forwards to WriteFormatV, which formats to UTF-8 first and
 * then converts into the line.
 */
#include "veraz/log/ozLogObject.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "veraz/Utf.h"
#include "veraz/log/ozXLogHandler.h"

namespace veraz {

void ozLogObject::SetHandler(std::shared_ptr<ozXLogHandler> handler) {
    std::shared_ptr<ozXLogHandler> previous;
    {
        std::lock_guard lock(m_lock);
        // The swap happens under the lock, so a line being written finishes with the handler it
        // started with.
        previous = std::exchange(m_handler, std::move(handler));
    }
    // `previous` is released here, outside the lock: its destructor may close a file.
}

bool ozLogObject::HasHandler() const {
    std::lock_guard lock(m_lock);
    return m_handler != nullptr;
}

void ozLogObject::Indent() { m_indentation.fetch_add(1, std::memory_order_relaxed); }

void ozLogObject::Unindent() {
    std::uint32_t level = m_indentation.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads level, so a concurrent change is retried. At 0 the
    // loop stops, so the count never wraps.
    while (level > 0 &&
           !m_indentation.compare_exchange_weak(level, level - 1, std::memory_order_relaxed)) {
    }
}

void ozLogObject::BeginLine() {
    if (m_line.capacity() < kLineCapacity) m_line.reserve(kLineCapacity);
    // Two spaces per level: level 3 gives 6 spaces. The cap keeps a deep indentation from
    // overfilling the line.
    std::size_t spaces = std::min<std::size_t>(std::size_t{Indentation()} * 2, kLineCapacity);
    m_line.assign(spaces, u' ');
}

void ozLogObject::AppendCut(std::u16string_view text) {
    // BeginLine leaves the size at most kLineCapacity, so room cannot underflow. substr clamps,
    // keeping only the text's first room units.
    std::size_t room = kLineCapacity - m_line.size();
    m_line.append(text.substr(0, room));
}

void ozLogObject::WriteLine(std::u16string_view text) {
    if (!IsEnabled()) return;
    std::lock_guard lock(m_lock);
    if (!m_handler) return;
    BeginLine();
    AppendCut(text);
    m_handler->WriteWide(m_line);
}

void ozLogObject::WriteFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WriteFormatV(format, arguments);
    va_end(arguments);
}

void ozLogObject::WriteFormatV(const char* format, va_list arguments) {
    if (!IsEnabled()) return;
    std::lock_guard lock(m_lock);
    if (!m_handler) return;

    // Format into UTF-8 first; a line is at most kLineCapacity units, and one unit
    // never needs more than three UTF-8 bytes, so this bound loses nothing that fits.
    char small[512];
    va_list copy;
    va_copy(copy, arguments);
    // The copy is used up here, which leaves the original list usable for the second formatting
    // pass.
    int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return;
    std::string_view formatted;
    std::vector<char> large;
    if (static_cast<std::size_t>(needed) < sizeof small) {
        formatted = std::string_view(small, static_cast<std::size_t>(needed));
    } else {
        // For example, 1000 bytes needed gets a 1001-byte buffer; the extra byte holds the
        // terminator that vsnprintf writes.
        std::size_t size =
            std::min<std::size_t>(static_cast<std::size_t>(needed), kLineCapacity * 3);
        large.resize(size + 1);
        std::vsnprintf(large.data(), large.size(), format, arguments);
        formatted = std::string_view(large.data(), size);
    }
    BeginLine();
    AppendUtf8ToUtf16(formatted, m_line);
    // Indentation plus converted text can exceed the capacity, and this cut keeps the buffer
    // within it.
    if (m_line.size() > kLineCapacity) m_line.resize(kLineCapacity);
    m_handler->WriteWide(m_line);
}

}  // namespace veraz
