/*
 * Writes UTF-16 text as escaped UTF-8, converting each run of ordinary characters in one call and
 * inserting an entity at each special character.
 */
#include "libkel_xml/XmlEscape.h"

#include "veraz/Utf.h"

namespace libkel_xml {

void AppendEscapedXmlText(std::u16string_view text, std::string& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
            case u'&':
                entity = "&amp;";
                break;
            case u'<':
                entity = "&lt;";
                break;
            case u'>':
                entity = "&gt;";
                break;
            case u'\r':
                entity = "&#13;";
                break;
            default:
                // An ordinary character only extends the current run; the run is flushed when an
                // entity is needed.
                continue;
        }
        veraz::AppendUtf16ToUtf8(text.substr(start, i - start), out);
        out += entity;
        start = i + 1;
    }
    // Flushes the tail after the last entity, or the whole text when no entity was needed.
    veraz::AppendUtf16ToUtf8(text.substr(start), out);
}

}  // namespace libkel_xml
