#pragma once

#include <filesystem>
#include <string>

#include "libkel_xml/XmlTag.h"

namespace libkel_xml {

// Writes `tag` as the document element after a standalone XML declaration, lines
// ending in CR LF, one tab of indentation per level. Only a tag without children
// has its text written. The file is replaced atomically: false, and the old file
// left as it was, when it cannot be written.
bool WriteXmlFile(const std::filesystem::path& path, const XmlTag& tag);

// The bytes WriteXmlFile writes.
std::string WriteXmlString(const XmlTag& tag);

}  // namespace libkel_xml
