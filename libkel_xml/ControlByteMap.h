#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace libkel_xml {

// Lets the XML parser accept raw control characters (U+0003, ESC, ...) that real
// bundle files carry on purpose, for example in key equivalents. Before parsing,
// each such byte is replaced by a private-use character from a block of 32 that
// the document does not use itself (neither as UTF-8 nor as a character
// reference), so that mapping back after parsing is exact.
//
//   ControlByteMap map;
//   std::string parsable = map.Prepare(document);  // unchanged when nothing to map
//   std::string text = map.Restore(textFromParser);
class ControlByteMap {
public:
    // Maps the control bytes of `input` when it is an ASCII-compatible document
    // (UTF-8, no UTF-16 mark, no other declared encoding); `declaredEncoding` is
    // the encoding the caller forces, or empty. Returns the text to parse, which
    // is `input` itself when nothing is mapped.
    std::string_view Prepare(std::string_view input, std::string_view declaredEncoding = {});

    bool Active() const { return m_active; }
    // Turns the private-use characters back into the control bytes they stand for.
    std::string Restore(std::string_view parsed) const;
    // The same, in place; cheap when nothing was mapped.
    void RestoreInPlace(std::string& parsed) const;

    // Bytes that XML forbids in a document: C0 controls except tab, line feed and
    // carriage return.
    static bool IsMappedByte(unsigned char byte) {
        return byte < 0x20 && byte != 0x09 && byte != 0x0A && byte != 0x0D;
    }

private:
    bool m_active = false;
    char32_t m_base = 0;  // first code point of the chosen block
    std::string m_mapped;
};

}  // namespace libkel_xml
