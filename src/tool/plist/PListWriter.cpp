/*
 * Serialises PListItem trees into an in-memory UTF-8 string, and on Close hands that string to an
 * atomic file if one was opened. WriteItem dispatches on the item's type to the dict, array, pair
 * and string writers, which call back into it for nested values. Indentation follows m_depth,
 * which is raised and lowered around each container's children. WritePListBytes and WritePListFile
 * wrap one whole pass of header, every top-level item and footer.
 */
#include "src/tool/plist/PListWriter.h"

#include "libkel_xml/XmlEscape.h"
#include "veraz/ozAtomicFile.h"

namespace Vorlith::Tool {

namespace {

// The document type the property-list format publishes; readers of other
// programs look for exactly these identifiers.
constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

}  // namespace

PListWriter::PListWriter() = default;
PListWriter::~PListWriter() = default;

// Output and depth are reset so a reused writer starts a fresh document; when the file cannot be
// opened, m_file is dropped, so a later Close() writes nothing and returns true.
bool PListWriter::Open(const std::filesystem::path& path) {
    m_output.clear();
    m_depth = 0;
    m_file = std::make_unique<veraz::ozAtomicFile>(path);
    if (!m_file->Open()) {
        m_file.reset();
        return false;
    }
    return true;
}

bool PListWriter::Close() {
    bool written = true;
    if (m_file) {
        // The && stops at a failed write, so Commit() is not reached and false is returned; the
        // buffer is cleared either way.
        written = m_file->Write(m_output) && m_file->Commit();
        m_file.reset();
    }
    m_output.clear();
    return written;
}

int PListWriter::WriteHeader() {
    m_output += kHeader;
    return 1;
}

int PListWriter::WriteFooter() {
    WriteIndent();
    m_output += "</plist>\n";
    return 1;
}

int PListWriter::WriteItem(const PListItem* item) {
    // Every writer here returns 1, so the result never signals failure; a null item writes
    // nothing.
    if (!item) return 1;
    switch (item->GetType()) {
        case PListItem::kString:
            return WriteString(static_cast<const PListString&>(*item));
        case PListItem::kPair:
            return WritePair(static_cast<const PListPair&>(*item));
        case PListItem::kArray:
            return WriteArray(static_cast<const PListArray&>(*item));
        case PListItem::kDict:
            return WriteDict(static_cast<const PListDict&>(*item));
    }
    return 1;
}

int PListWriter::WriteDict(const PListDict& dict) {
    WriteIndent();
    m_output += "<dict>\n";
    IncreaseDepth();
    for (const auto& pair : dict.Pairs()) {
        // Null pairs are skipped rather than written as an empty key.
        if (pair) WritePair(*pair);
    }
    DecreaseDepth();
    WriteIndent();
    m_output += "</dict>\n";
    return 1;
}

int PListWriter::WriteArray(const PListArray& array) {
    WriteIndent();
    m_output += "<array>\n";
    IncreaseDepth();
    for (const auto& item : array.Items()) WriteItem(item.get());
    DecreaseDepth();
    WriteIndent();
    m_output += "</array>\n";
    return 1;
}

int PListWriter::WritePair(const PListPair& pair) {
    // The key and its value are written at the same depth as siblings; a null value leaves a key
    // with no value element after it.
    WriteElement("key", pair.Key());
    return WriteItem(pair.Value().get());
}

int PListWriter::WriteString(const PListString& string) {
    WriteElement("string", string.Text());
    return 1;
}

int PListWriter::WriteIndent() {
    // Depth 2 appends two tab characters, so a closing tag lines up with its opening tag once
    // depth is restored.
    m_output.append(m_depth, '\t');
    return 1;
}

void PListWriter::WriteElement(const char* name, std::u16string_view text) {
    WriteIndent();
    m_output += '<';
    m_output += name;
    m_output += '>';
    libkel_xml::AppendEscapedXmlText(text, m_output);
    m_output += "</";
    m_output += name;
    m_output += ">\n";
}

std::string WritePListBytes(const PListContainer& container) {
    PListWriter writer;
    writer.WriteHeader();
    // No file is opened here, so everything stays in memory and Output() is copied out before the
    // writer is destroyed.
    for (const auto& item : container.items) writer.WriteItem(item.get());
    writer.WriteFooter();
    return writer.Output();
}

bool WritePListFile(const std::filesystem::path& path, const PListContainer& container) {
    // The whole document is built before the file is touched, so a failure while building cannot
    // leave a half-written file.
    return veraz::ReplaceFileContents(path, WritePListBytes(container));
}

}  // namespace Vorlith::Tool
