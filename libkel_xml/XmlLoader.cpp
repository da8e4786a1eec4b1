/*
 * Builds an XmlTag tree from parser callbacks. Run creates a root, keeps a stack of open elements
 * starting with that root, parses, and hands the root back. StartElement adds a child to the top
 * of the stack and pushes it, EndElement pops it, and Characters sets the text of the element on
 * top.
 */
#include "libkel_xml/XmlLoader.h"

#include "veraz/Utf.h"

namespace libkel_xml {

std::unique_ptr<XmlTag> XmlLoader::LoadFile(const std::filesystem::path& path) {
    if (!OpenFile(path)) return nullptr;
    return Run();
}

std::unique_ptr<XmlTag> XmlLoader::LoadMemory(std::string_view bytes) {
    SetMemory(bytes);
    return Run();
}

std::unique_ptr<XmlTag> XmlLoader::Run() {
    m_root = std::make_unique<XmlTag>();
    // The root stays at the bottom of the stack, so every callback has an element to work on.
    m_open.assign(1, m_root.get());
    Parse(nullptr);  // a syntax error keeps what was read before it
    Close();
    m_open.clear();
    // A refused document yields a fresh empty root instead of the partial tree.
    if (Refused()) return std::make_unique<XmlTag>();
    return std::move(m_root);
}

int XmlLoader::StartElement(std::string_view, std::string_view, std::string_view qualifiedName,
                            std::span<const XmlAttribute>) {
    auto tag = std::make_unique<XmlTag>(veraz::Utf8ToUtf16(qualifiedName));
    // Attributes are not stored; only the qualified name becomes a tag.
    m_open.push_back(m_open.back()->AddChild(std::move(tag)));
    return 0;
}

int XmlLoader::EndElement(std::string_view, std::string_view, std::string_view) {
    // The root is never popped, so an unmatched end tag leaves it in place.
    if (m_open.size() > 1) m_open.pop_back();
    return 0;
}

int XmlLoader::Characters(std::string_view text) {
    m_open.back()->SetText(veraz::Utf8ToUtf16(text));
    return 0;
}

std::unique_ptr<XmlTag> LoadXmlFile(const std::filesystem::path& path) {
    // A fresh loader is used per call, so no state carries over between documents.
    return XmlLoader().LoadFile(path);
}

std::unique_ptr<XmlTag> LoadXmlMemory(const char* bytes, std::size_t length) {
    return XmlLoader().LoadMemory(std::string_view(bytes, length));
}

}  // namespace libkel_xml
