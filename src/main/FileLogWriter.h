#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "veraz/log/ozXLogHandler.h"
#include "veraz/ozFile.h"

namespace Vorlith::detail {

// Appends each log line to the log file as UTF-8 followed by CR LF.
// The file (and its folders) is created empty when the writer is made; when that
// fails the writer stays closed and every write does nothing, so the program
// runs on without a log.
class FileLogWriter : public veraz::ozXLogHandler {
public:
    explicit FileLogWriter(const std::filesystem::path& file);

    bool IsOpen() const { return m_file.IsOpen(); }
    void WriteWide(std::u16string_view line) override;
    void WriteNarrow(std::string_view line) override;

    // $XDG_STATE_HOME/vorlith/Vorlith.log, with ~/.local/state when the variable is unset.
    static std::filesystem::path DefaultPath();

private:
    std::mutex m_lock;  // channels lock themselves; this keeps lines of different channels apart
    veraz::ozFile m_file;
    std::string m_bytes;  // reused for each line
};

}  // namespace Vorlith::detail
