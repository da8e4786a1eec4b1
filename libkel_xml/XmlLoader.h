#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "libkel_xml/SimpleXmlReader.h"
#include "libkel_xml/XmlTag.h"

namespace libkel_xml {

// Reads a document into an XmlTag tree. Each text run replaces the text of the
// element it is in, so an element whose text a comment interrupts keeps the run
// after the comment. A document that is not well-formed keeps what was read
// before the fault; one refused for its size or depth loads as a root without
// children.
class XmlLoader : public SimpleXmlReader {
public:
    // Null when the file cannot be opened; a missing file is not created.
    std::unique_ptr<XmlTag> LoadFile(const std::filesystem::path& path);
    std::unique_ptr<XmlTag> LoadMemory(std::string_view bytes);

    int StartElement(std::string_view namespaceUri, std::string_view localName,
                     std::string_view qualifiedName,
                     std::span<const XmlAttribute> attributes) override;
    int EndElement(std::string_view namespaceUri, std::string_view localName,
                   std::string_view qualifiedName) override;
    int Characters(std::string_view text) override;

private:
    std::unique_ptr<XmlTag> Run();

    std::unique_ptr<XmlTag> m_root;
    std::vector<XmlTag*> m_open;  // the root, then each element not yet closed
};

std::unique_ptr<XmlTag> LoadXmlFile(const std::filesystem::path& path);
std::unique_ptr<XmlTag> LoadXmlMemory(const char* bytes, std::size_t length);

}  // namespace libkel_xml
