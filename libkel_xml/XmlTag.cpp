/*
 * Holds a tree of named tags, each owning its children, and finds descendants by a path of names
 * separated by spaces.
 */
#include "libkel_xml/XmlTag.h"

namespace libkel_xml {

XmlTag::~XmlTag() = default;

XmlTag* XmlTag::AddChild(std::unique_ptr<XmlTag> tag) {
    if (!tag) return nullptr;
    m_children.push_back(std::move(tag));
    return m_children.back().get();
}

// Each step takes the first child of that name, then descends: "vorlith bundle" finds the first
// "bundle" under the first "vorlith". An empty step matches only a child with an empty name.
const XmlTag* XmlTag::GetChild(std::u16string_view path) const {
    const XmlTag* tag = this;
    for (;;) {
        const std::size_t space = path.find(u' ');
        const std::u16string_view step = path.substr(0, space);
        const XmlTag* found = nullptr;
        for (const auto& child : tag->m_children) {
            if (child->m_name == step) {
                found = child.get();
                break;
            }
        }
        if (!found || space == std::u16string_view::npos) return found;
        tag = found;
        path.remove_prefix(space + 1);
    }
}

XmlTag* XmlTag::GetChild(std::u16string_view path) {
    return const_cast<XmlTag*>(static_cast<const XmlTag*>(this)->GetChild(path));
}

std::u16string XmlTag::GetChildText(std::u16string_view path) const {
    const XmlTag* tag = GetChild(path);
    return tag ? tag->m_text : std::u16string();
}

}  // namespace libkel_xml
