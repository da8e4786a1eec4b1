#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace veraz {

class ozXLogHandler;

// One numbered log channel: an on/off switch, an indentation level and a
// reusable line buffer, handing each finished line to its handler.
// Invariants: the line buffer never holds more than kLineCapacity units; the
// indentation never goes below 0. A lock around each write keeps lines from
// several threads whole.
class ozLogObject {
public:
    static constexpr std::size_t kLineCapacity = 65535;

    ozLogObject() = default;
    ozLogObject(const ozLogObject&) = delete;
    ozLogObject& operator=(const ozLogObject&) = delete;

    void SetHandler(std::shared_ptr<ozXLogHandler> handler);
    bool HasHandler() const;

    bool IsEnabled() const { return m_enabled.load(std::memory_order_relaxed); }
    void SetEnabled(bool enabled) { m_enabled.store(enabled, std::memory_order_relaxed); }

    std::uint32_t Indentation() const { return m_indentation.load(std::memory_order_relaxed); }
    void Indent();
    void Unindent();

    // Writes one line: two spaces per indentation level, then the text, cut at
    // the capacity. Nothing happens when the channel is off or has no handler.
    void WriteLine(std::u16string_view text);
    // printf-style formatting of a UTF-8 format and arguments into the rest of the line.
    void WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteFormatV(const char* format, va_list arguments);

private:
    // Fills m_line with the indentation; the caller holds m_lock.
    void BeginLine();
    void AppendCut(std::u16string_view text);

    mutable std::mutex m_lock;
    std::shared_ptr<ozXLogHandler> m_handler;
    std::atomic<bool> m_enabled{true};
    std::atomic<std::uint32_t> m_indentation{0};
    std::u16string m_line;  // reserved to kLineCapacity on the first write, then kept
};

}  // namespace veraz
