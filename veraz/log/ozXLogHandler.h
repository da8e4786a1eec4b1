#pragma once

#include <string>
#include <string_view>

namespace veraz {

// Receives finished log lines (indentation already applied, no line end).
// A handler may be shared by several channels and called from several threads;
// each channel serialises its own calls.
class ozXLogHandler {
public:
    virtual ~ozXLogHandler() = default;
    virtual void WriteWide(std::u16string_view line) = 0;
    virtual void WriteNarrow(std::string_view line) = 0;
};

}  // namespace veraz
