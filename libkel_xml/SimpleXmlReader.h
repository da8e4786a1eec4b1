#pragma once

#include <filesystem>
#include <string_view>

#include "libkel_xml/XmlReader.h"
#include "veraz/ozFile.h"

namespace libkel_xml {

// An XmlReader whose input is a file, or a range of memory the caller keeps alive.
// Opening never creates a file: a missing path simply fails.
class SimpleXmlReader : public XmlReader {
public:
    bool OpenFile(const std::filesystem::path& path);
    void SetMemory(std::string_view bytes);
    void Close();

    int Read(char* buffer, int byteCount, int* bytesRead) override;

private:
    veraz::ozFile m_file;
    std::string_view m_memory;  // what is left to read when reading from memory
};

}  // namespace libkel_xml
