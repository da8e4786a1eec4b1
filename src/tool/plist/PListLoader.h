#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "libkel_xml/SimpleXmlReader.h"
#include "src/tool/plist/PListItem.h"
#include "src/tool/plist/PListTreeItem.h"

namespace Vorlith::Tool {

// Reads a property-list file into typed nodes: the XML reader builds a generic
// element tree of what lies inside the plist element, then Convert() types it.
// Lenient on purpose, as real bundles need: a syntax error keeps every top-level
// element completed before it. A result is empty (null) when the file cannot be
// opened (a missing file is never created), holds no complete element inside
// the plist element, or is refused for its size (over 64 MB) or nesting (over 512).
//
//   auto root = FindRootDict(PListLoader().Load(path));
class PListLoader : public libkel_xml::SimpleXmlReader {
public:
    std::shared_ptr<PListContainer> Load(const std::filesystem::path& path);
    std::shared_ptr<PListContainer> LoadMemory(std::string_view bytes);

    int StartElement(std::string_view namespaceUri, std::string_view localName,
                     std::string_view qualifiedName,
                     std::span<const libkel_xml::XmlAttribute> attributes) override;
    int EndElement(std::string_view namespaceUri, std::string_view localName,
                   std::string_view qualifiedName) override;
    int Characters(std::string_view text) override;

private:
    std::shared_ptr<PListContainer> Run();

    std::filesystem::path m_fileName;
    std::vector<std::shared_ptr<PListTreeItem>> m_roots;  // closed while nothing was open
    std::vector<std::shared_ptr<PListTreeItem>> m_open;
    bool m_inPList = false;
};

// Types one element: "dict" pairs each "key" with the element after it (the first
// of two keys in a row wins, a key without a value is dropped), "array" converts
// its children, and every other element becomes a string holding its text.
std::shared_ptr<PListItem> Convert(const PListTreeItem& item);

}  // namespace Vorlith::Tool
