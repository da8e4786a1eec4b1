#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "src/tool/plist/PListItem.h"

namespace veraz {
class ozAtomicFile;
}

namespace Vorlith::Tool {

// Writes a property list as UTF-8 XML: a line per element, a tab per depth, every
// scalar as a string element. Output collects in memory; Close() puts it in place
// atomically, so a failed save leaves the old file as it was.
//
//   PListWriter writer;
//   if (!writer.Open(path)) return false;
//   writer.WriteHeader();
//   writer.WriteDict(*root);
//   writer.WriteFooter();
//   return writer.Close();
//
// Callers that choose their own key order write the dictionary piecewise:
// WriteIndent(), WriteText("<dict>\n"), IncreaseDepth(), WritePair() per entry,
// DecreaseDepth(), WriteIndent(), WriteText("</dict>\n").
class PListWriter {
public:
    PListWriter();
    ~PListWriter();
    PListWriter(const PListWriter&) = delete;
    PListWriter& operator=(const PListWriter&) = delete;

    // Starts a new file at `path`; false when it cannot be created there.
    bool Open(const std::filesystem::path& path);
    // Replaces the file with what was written; false (old file intact) on failure.
    // Without Open() the output only stays in memory.
    bool Close();

    int WriteHeader();
    int WriteFooter();
    int WriteItem(const PListItem* item);  // by kind; nothing for null
    int WriteDict(const PListDict& dict);
    int WriteArray(const PListArray& array);
    int WritePair(const PListPair& pair);
    int WriteString(const PListString& string);
    int WriteIndent();
    void WriteText(std::string_view utf8) { m_output += utf8; }

    unsigned Depth() const { return m_depth; }
    void IncreaseDepth() { ++m_depth; }
    void DecreaseDepth() {
        if (m_depth > 0) --m_depth;
    }

    // The bytes written since the last Open() or Close().
    const std::string& Output() const { return m_output; }

private:
    void WriteElement(const char* name, std::u16string_view text);

    std::unique_ptr<veraz::ozAtomicFile> m_file;
    std::string m_output;
    unsigned m_depth = 0;
};

// Header, each item of `container`, footer: the whole file.
std::string WritePListBytes(const PListContainer& container);
bool WritePListFile(const std::filesystem::path& path, const PListContainer& container);

}  // namespace Vorlith::Tool
