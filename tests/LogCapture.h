#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "veraz/log/ozXLogHandler.h"

// A log handler that keeps every line it is handed, narrow lines widened, so
// that tests can check what a channel wrote.
class LogCapture : public veraz::ozXLogHandler {
public:
    void WriteWide(std::u16string_view line) override { lines.emplace_back(line); }
    void WriteNarrow(std::string_view line) override {
        lines.emplace_back(line.begin(), line.end());
    }
    std::vector<std::u16string> lines;
};
