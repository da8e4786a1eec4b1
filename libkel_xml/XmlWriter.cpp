/*
 * Serialises a tag tree as UTF-8 text, recursing through WriteTag with one shared indent string
 * and output buffer.
 */
#include "libkel_xml/XmlWriter.h"

#include "libkel_xml/XmlEscape.h"
#include "veraz/Utf.h"
#include "veraz/ozAtomicFile.h"

namespace libkel_xml {

namespace {

void WriteTag(const XmlTag& tag, std::string& indent, std::string& out) {
    out += indent;
    out += '<';
    veraz::AppendUtf16ToUtf8(tag.Name(), out);
    out += '>';
    // A leaf is written on one line with its escaped text; a parent's own text is dropped, and its
    // children go one tab deeper, the tab removed again before the closing tag.
    if (tag.Children().empty()) {
        AppendEscapedXmlText(tag.Text(), out);
    } else {
        out += "\r\n";
        indent.push_back('\t');
        for (const auto& child : tag.Children()) WriteTag(*child, indent, out);
        indent.pop_back();
        out += indent;
    }
    out += "</";
    veraz::AppendUtf16ToUtf8(tag.Name(), out);
    out += ">\r\n";
}

}  // namespace

std::string WriteXmlString(const XmlTag& tag) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    std::string indent;
    WriteTag(tag, indent, out);
    return out;
}

bool WriteXmlFile(const std::filesystem::path& path, const XmlTag& tag) {
    return veraz::ReplaceFileContents(path, WriteXmlString(tag));
}

}  // namespace libkel_xml
