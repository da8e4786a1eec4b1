#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "veraz/log/ozLogObject.h"

namespace veraz {

class ozXLogHandler;

// The logger: six numbered channels sharing one handler.
//
//   auto log = std::make_shared<veraz::ozLog>();
//   log->SetHandler(writer);
//   log->SetDefaultChannelStates();
//   veraz::ozLog::Install(log);
//   veraz::LogWriteLine(veraz::kLogErrors, u"...");
//
// The program installs one logger for the whole process at start-up; code that
// writes diagnostics reaches it through the Log* functions below, which do
// nothing while none is installed (as in most tests).
class ozLog {
public:
    static constexpr int kChannelCount = 6;

    ozLog() = default;
    ozLog(const ozLog&) = delete;
    ozLog& operator=(const ozLog&) = delete;

    // Null for a channel number outside 0..5.
    ozLogObject* Channel(int channel);

    // Gives every channel the same handler; null detaches them all.
    void SetHandler(const std::shared_ptr<ozXLogHandler>& handler);
    // Channels 0, 1, 4 and 5 on; 2 and 3 off.
    void SetDefaultChannelStates();

    static void Install(std::shared_ptr<ozLog> log);
    static ozLog* Installed();

private:
    std::array<ozLogObject, kChannelCount> m_channels;
};

// Channels with a known use.
inline constexpr int kLogErrors = 1;
inline constexpr int kLogCommands = 2;

// The installed logger's channels; all of these are safe with no logger installed.
bool LogEnabled(int channel);
void LogWriteLine(int channel, std::u16string_view text);
void LogWriteFormat(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogIndent(int channel);
void LogUnindent(int channel);

}  // namespace veraz
