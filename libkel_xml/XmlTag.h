#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace libkel_xml {

// One element of a small XML document (settings, key map, install list):
// name, text and child elements; attributes are not kept. A loaded document is
// an unnamed root tag whose children are the top-level elements.
//
//   std::unique_ptr<XmlTag> root = LoadXmlFile(path);
//   if (const XmlTag* bundle = root ? root->GetChild(u"vorlith bundle") : nullptr) ...
class XmlTag {
public:
    XmlTag() = default;
    explicit XmlTag(std::u16string name, std::u16string text = {})
        : m_name(std::move(name)), m_text(std::move(text)) {}
    virtual ~XmlTag();
    XmlTag(const XmlTag&) = delete;
    XmlTag& operator=(const XmlTag&) = delete;

    const std::u16string& Name() const { return m_name; }
    const std::u16string& Text() const { return m_text; }
    void SetText(std::u16string text) { m_text = std::move(text); }
    const std::vector<std::unique_ptr<XmlTag>>& Children() const { return m_children; }

    // Takes ownership of `tag` and returns it.
    XmlTag* AddChild(std::unique_ptr<XmlTag> tag);

    // Follows a path of element names separated by single spaces, taking the first
    // child of each name; null when a step is missing.
    const XmlTag* GetChild(std::u16string_view path) const;
    XmlTag* GetChild(std::u16string_view path);
    // The text of GetChild(path), or an empty string.
    std::u16string GetChildText(std::u16string_view path) const;

private:
    std::u16string m_name;
    std::u16string m_text;
    std::vector<std::unique_ptr<XmlTag>> m_children;
};

}  // namespace libkel_xml
