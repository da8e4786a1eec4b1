#include "veraz/log/ozLog.h"

#include <atomic>
#include <mutex>

namespace veraz {
namespace {

// The installed logger stays alive until another is installed, so a worker
// thread holding the raw pointer from Installed() never sees it destroyed mid-write
// during normal running; the program replaces it only at start-up and in tests.
std::mutex g_installLock;
std::shared_ptr<ozLog> g_installed;
std::atomic<ozLog*> g_current{nullptr};

ozLogObject* InstalledChannel(int channel) {
    ozLog* log = ozLog::Installed();
    return log ? log->Channel(channel) : nullptr;
}

}  // namespace

ozLogObject* ozLog::Channel(int channel) {
    if (channel < 0 || channel >= kChannelCount) return nullptr;
    return &m_channels[static_cast<std::size_t>(channel)];
}

void ozLog::SetHandler(const std::shared_ptr<ozXLogHandler>& handler) {
    for (auto& channel : m_channels) channel.SetHandler(handler);
}

void ozLog::SetDefaultChannelStates() {
    static constexpr bool kOn[kChannelCount] = {true, true, false, false, true, true};
    for (int i = 0; i < kChannelCount; ++i)
        m_channels[static_cast<std::size_t>(i)].SetEnabled(kOn[i]);
}

void ozLog::Install(std::shared_ptr<ozLog> log) {
    std::lock_guard lock(g_installLock);
    g_current.store(log.get(), std::memory_order_release);
    g_installed = std::move(log);
}

ozLog* ozLog::Installed() { return g_current.load(std::memory_order_acquire); }

bool LogEnabled(int channel) {
    ozLogObject* object = InstalledChannel(channel);
    return object && object->IsEnabled();
}

void LogWriteLine(int channel, std::u16string_view text) {
    if (ozLogObject* object = InstalledChannel(channel)) object->WriteLine(text);
}

void LogWriteFormat(int channel, const char* format, ...) {
    ozLogObject* object = InstalledChannel(channel);
    if (!object || !object->IsEnabled()) return;
    va_list arguments;
    va_start(arguments, format);
    object->WriteFormatV(format, arguments);
    va_end(arguments);
}

void LogIndent(int channel) {
    if (ozLogObject* object = InstalledChannel(channel)) object->Indent();
}

void LogUnindent(int channel) {
    if (ozLogObject* object = InstalledChannel(channel)) object->Unindent();
}

}  // namespace veraz
