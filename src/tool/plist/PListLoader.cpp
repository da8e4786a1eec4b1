/*
 * Turns property-list XML, read from a file or from a byte buffer, into a PListContainer of typed
 * items. Load and LoadMemory only set up the source, then share Run, which resets the parse state,
 * lets the reader drive the three callbacks and converts each finished top-level element.
 * StartElement pushes a tree item onto the open stack for each element inside plist. EndElement
 * pops it and hangs it on its parent or on the roots, while Characters writes text into the
 * innermost open item.
 */
#include "src/tool/plist/PListLoader.h"

#include "veraz/Utf.h"
#include "veraz/log/ozTraceProfiler.h"

namespace Vorlith::Tool {

std::shared_ptr<PListContainer> PListLoader::Load(const std::filesystem::path& path) {
    veraz::TraceScope scope("PListLoader.Load");
    m_fileName = path;
    if (!OpenFile(path)) return nullptr;
    return Run();
}

std::shared_ptr<PListContainer> PListLoader::LoadMemory(std::string_view bytes) {
    SetMemory(bytes);
    return Run();
}

// Clearing the stack and the roots first lets one loader be used for several parses; swapping the
// roots out leaves the loader holding none of this tree afterwards.
std::shared_ptr<PListContainer> PListLoader::Run() {
    m_roots.clear();
    m_open.clear();
    m_inPList = false;
    Parse(nullptr);  // a syntax error keeps the roots completed before it
    Close();
    std::vector<std::shared_ptr<PListTreeItem>> roots;
    roots.swap(m_roots);
    m_open.clear();
    if (roots.empty() || Refused()) return nullptr;
    auto container = std::make_shared<PListContainer>();
    container->items.reserve(roots.size());
    // Conversion starts only after parsing has ended, so Convert sees whole subtrees; two
    // top-level dicts give two container items.
    for (const auto& root : roots) container->items.push_back(Convert(*root));
    return container;
}

int PListLoader::StartElement(std::string_view, std::string_view, std::string_view qualifiedName,
                              std::span<const libkel_xml::XmlAttribute>) {
    // The plist element gets no tree item of its own: it only switches collection on, so elements
    // outside it are ignored.
    if (qualifiedName == "plist") {
        m_inPList = true;
    } else if (m_inPList) {
        auto item = std::make_shared<PListTreeItem>();
        item->name = veraz::Utf8ToUtf16(qualifiedName);
        m_open.push_back(std::move(item));
    }
    return 0;
}

int PListLoader::EndElement(std::string_view, std::string_view, std::string_view qualifiedName) {
    if (qualifiedName == "plist") {
        m_inPList = false;
    } else if (m_inPList && !m_open.empty()) {
        std::shared_ptr<PListTreeItem> item = std::move(m_open.back());
        m_open.pop_back();
        // An element closed while nothing else is open is top-level: in
        // <plist><dict><key/></dict></plist> the key becomes a child of dict and dict becomes a
        // root.
        if (m_open.empty()) {
            m_roots.push_back(std::move(item));
        } else {
            m_open.back()->children.push_back(std::move(item));
        }
    }
    return 0;
}

int PListLoader::Characters(std::string_view text) {
    // Assignment replaces the text, so only the last run read while this item was innermost
    // survives.
    if (m_inPList && !m_open.empty()) m_open.back()->text = veraz::Utf8ToUtf16(text);
    return 0;
}

std::shared_ptr<PListItem> Convert(const PListTreeItem& item) {
    if (item.name == u"dict") {
        auto dict = std::make_shared<PListDict>();
        std::shared_ptr<PListPair> pending;
        for (const auto& child : item.children) {
            if (child->name == u"key") {
                // A second key before any value leaves the pending pair unchanged, so the first
                // key keeps its place.
                if (!pending) pending = std::make_shared<PListPair>(child->text, nullptr);
            } else if (pending) {
                pending->SetValue(Convert(*child));
                dict->Add(std::move(pending));
                pending.reset();
            }
        }
        return dict;
    }
    if (item.name == u"array") {
        auto array = std::make_shared<PListArray>();
        for (const auto& child : item.children) array->Add(Convert(*child));
        return array;
    }
    return std::make_shared<PListString>(item.text);
}

}  // namespace Vorlith::Tool
