#pragma once

#include <filesystem>
#include <memory>

namespace veraz {
class ozLog;
class ozTraceProfiler;
}  // namespace veraz

namespace Vorlith::App {

// The program's logging from start-up to shutdown: creates the process logger
// with its file writer and default channel states, and, when asked, the trace
// profiler. At the end it writes the profiler's tree to channel 0 and detaches
// the writer from every channel, which closes the file.
//
//   Vorlith::App::LogSession logging(FileLogWriter::DefaultPath(), LogSession::TraceRequested());
class LogSession {
public:
    LogSession(const std::filesystem::path& logFile, bool trace);
    ~LogSession();
    LogSession(const LogSession&) = delete;
    LogSession& operator=(const LogSession&) = delete;

    veraz::ozLog& Log() { return *m_log; }
    veraz::ozTraceProfiler* Profiler() { return m_profiler.get(); }

    // True when the environment variable VORLITH_TRACE is "1".
    static bool TraceRequested();

private:
    std::shared_ptr<veraz::ozLog> m_log;
    std::unique_ptr<veraz::ozTraceProfiler> m_profiler;
};

}  // namespace Vorlith::App
