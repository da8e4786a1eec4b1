/*
 * Sets up logging for the lifetime of the object. The constructor installs a logger that writes
 * through a FileLogWriter, plus a trace profiler when tracing is requested. The destructor
 * uninstalls the profiler and writes its report to channel 0. It then detaches the handler while
 * leaving the logger installed.
 */
#include "src/main/LogSession.h"

#include <cstdlib>
#include <cstring>

#include "src/main/FileLogWriter.h"
#include "veraz/Utf.h"
#include "veraz/log/ozLog.h"
#include "veraz/log/ozTraceProfiler.h"

namespace Vorlith::App {

LogSession::LogSession(const std::filesystem::path& logFile, bool trace)
    : m_log(std::make_shared<veraz::ozLog>()) {
    m_log->SetHandler(std::make_shared<detail::FileLogWriter>(logFile));
    m_log->SetDefaultChannelStates();
    veraz::ozLog::Install(m_log);
    if (trace) {
        m_profiler = std::make_unique<veraz::ozTraceProfiler>();
        veraz::ozTraceProfiler::Install(m_profiler.get());
    }
}

LogSession::~LogSession() {
    if (m_profiler) {
        // The profiler is uninstalled first; its report then goes through channel 0 while the file
        // handler is still attached.
        veraz::ozTraceProfiler::Install(nullptr);
        veraz::ozLogObject* channel = m_log->Channel(0);
        channel->WriteLine(u"Trace profile:");
        channel->Indent();
        for (const auto& line : m_profiler->Report()) channel->WriteLine(veraz::Utf8ToUtf16(line));
        channel->Unindent();
    }
    // The logger stays installed without a handler: a worker thread still
    // finishing writes into nothing rather than into a destroyed object.
    m_log->SetHandler(nullptr);
}

bool LogSession::TraceRequested() {
    const char* value = std::getenv("VORLITH_TRACE");
    // Only the exact value "1" turns tracing on; any other value or an unset variable leaves it
    // off.
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace Vorlith::App
