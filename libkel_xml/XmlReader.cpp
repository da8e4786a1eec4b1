/*
 * Runs the expat parser over input that a subclass's Read() supplies and turns its events into the
 * virtual StartElement, EndElement and Characters calls. Parse() gathers the whole input through
 * ReadAll(), passes it through m_controlBytes, then feeds it to the parser, whose static handlers
 * find the reader through the parser's user data. Text pieces are joined in m_pendingText and
 * handed on by FlushText() at the next element, comment, processing instruction or end. Stop()
 * records the first failure and halts the parser, after which the handlers do nothing.
 */
#include "libkel_xml/XmlReader.h"

#include <expat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace libkel_xml {

namespace {

constexpr int kReadChunk = 64 * 1024;

// Drops any prefix up to the last colon: "a:b:c" gives "c", and a name without a colon comes back
// whole.
std::string_view LocalName(std::string_view qualifiedName) {
    const std::size_t colon = qualifiedName.rfind(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// Whether the parser takes `name` (UTF-8) as a name in a UTF-8 document. In
// other encodings it also takes a few Latin-1 letters (ª, µ, º) that it refuses
// in UTF-8, and a name holding them could be written out but not read back.
bool ReadsAsUtf8Name(const char* name) {
    const std::string_view text(name);
    // A name of ASCII bytes only passes without a trial parse; any other becomes the element name
    // of a one-element document parsed as UTF-8, and a parser that cannot be created counts as
    // unreadable.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) return true;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return false;
    const std::string document = "<" + std::string(text) + "/>";
    const bool readable = XML_Parse(parser, document.data(), static_cast<int>(document.size()),
                                    XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return readable;
}

}  // namespace

XmlReader::XmlReader() : m_parser(XML_ParserCreate(nullptr)) {}

XmlReader::~XmlReader() {
    if (m_parser) XML_ParserFree(m_parser);
}

int XmlReader::StartElement(std::string_view, std::string_view, std::string_view,
                            std::span<const XmlAttribute>) {
    return 0;
}

int XmlReader::EndElement(std::string_view, std::string_view, std::string_view) { return 0; }

int XmlReader::Characters(std::string_view) { return 0; }

int XmlReader::Read(char*, int, int* bytesRead) {
    *bytesRead = 0;
    return 1;
}

// Grows `input` by kReadChunk, lets Read() fill the new tail, then shrinks it to the count read,
// clamped to 0..kReadChunk. The limit is checked after each chunk, so exactly kMaxInputBytes
// passes and one byte more gives TooLarge.
bool XmlReader::ReadAll(std::string& input) {
    for (;;) {
        const std::size_t size = input.size();
        input.resize(size + kReadChunk);
        int bytesRead = 0;
        const int result = Read(input.data() + size, kReadChunk, &bytesRead);
        if (result < 0) {
            m_status = XmlReadStatus::ReadError;
            return false;
        }
        bytesRead = std::max(0, std::min(bytesRead, kReadChunk));
        input.resize(size + static_cast<std::size_t>(bytesRead));
        if (input.size() > kMaxInputBytes) {
            m_status = XmlReadStatus::TooLarge;
            return false;
        }
        // No progress counts as the end, so a source that never says so cannot hang us.
        if (result == 1 || bytesRead == 0) return true;
    }
}

int XmlReader::Parse(const char* encoding) {
    m_status = XmlReadStatus::Ok;
    m_stopped = false;
    m_depth = 0;
    m_pendingText.clear();
    if (!m_parser) return -1;
    // A parser that has already run is reset, which also applies the new encoding (null for
    // detection); on first use the encoding is set only when one is forced.
    if (m_used) {
        XML_ParserReset(m_parser, encoding);
    } else if (encoding) {
        XML_SetEncoding(m_parser, encoding);
    }
    m_used = true;

    std::string input;
    if (!ReadAll(input)) return -1;
    const std::string_view document =
        m_controlBytes.Prepare(input, encoding ? std::string_view(encoding) : std::string_view());

    // Handlers are installed on every run because a reset clears them.
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &XmlReader::OnStartElement, &XmlReader::OnEndElement);
    XML_SetCharacterDataHandler(m_parser, &XmlReader::OnCharacters);
    XML_SetCommentHandler(m_parser, &XmlReader::OnComment);
    XML_SetProcessingInstructionHandler(m_parser, &XmlReader::OnProcessingInstruction);

    if (StartDocument() != 0) {
        m_status = XmlReadStatus::Aborted;
        return -1;
    }
    // The document is whole in memory, but it is fed in pieces so that int lengths never overflow.
    constexpr std::size_t kPiece = 1u << 24;
    std::size_t at = 0;
    XML_Status status = XML_STATUS_OK;
    do {
        // An empty document still gets one final call of zero length. A 40 MiB document goes in
        // three pieces, 16, 16 and 8 MiB, only the third marked last.
        const std::size_t length = std::min(kPiece, document.size() - at);
        const bool last = at + length == document.size();
        status = XML_Parse(m_parser, document.data() + at, static_cast<int>(length), last);
        at += length;
    } while (status == XML_STATUS_OK && at < document.size());
    // A Stop() from a handler also makes the parser return an error; m_status is then already set,
    // so only the parser's own fault becomes SyntaxError.
    if (status != XML_STATUS_OK || m_stopped) {
        if (m_status == XmlReadStatus::Ok) {
            // Text read before the fault is reported like any other that came before it.
            FlushText();
            m_status = XmlReadStatus::SyntaxError;
        }
        return -1;
    }
    if (!FlushText() || EndDocument() != 0) {
        m_status = XmlReadStatus::Aborted;
        return -1;
    }
    return 0;
}

// Only the first stop counts, so a later failure cannot overwrite the status that ended the parse;
// the parser is halted without the option to resume.
void XmlReader::Stop(XmlReadStatus status) {
    if (m_stopped) return;
    m_stopped = true;
    m_status = status;
    XML_StopParser(m_parser, XML_FALSE);
}

// Runs before every other event so text arrives in document order; the buffer is cleared whether
// or not the callback accepts it.
bool XmlReader::FlushText() {
    if (m_pendingText.empty()) return true;
    m_controlBytes.RestoreInPlace(m_pendingText);
    const int result = Characters(m_pendingText);
    m_pendingText.clear();
    if (result != 0) Stop(XmlReadStatus::Aborted);
    return result == 0;
}

void XmlReader::OnStartElement(void* self, const char* name, const char** attributes) {
    auto& reader = *static_cast<XmlReader*>(self);
    if (reader.m_stopped || !reader.FlushText()) return;
    // The depth is counted before the check, so 512 nested elements pass and the 513th stops with
    // TooDeep.
    if (++reader.m_depth > kMaxDepth) {
        reader.Stop(XmlReadStatus::TooDeep);
        return;
    }
    // A name that would not read back from the UTF-8 the writers produce
    // counts as a syntax error here, so that what loads can be saved.
    bool readable = ReadsAsUtf8Name(name);
    // Every name is checked before any attribute is built, so a bad attribute name stops the parse
    // with no StartElement call; expat gives attributes as name/value pairs ended by a null name.
    for (const char** at = attributes; readable && at && at[0] && at[1]; at += 2)
        readable = ReadsAsUtf8Name(at[0]);
    if (!readable) {
        reader.Stop(XmlReadStatus::SyntaxError);
        return;
    }
    std::vector<XmlAttribute> list;
    for (const char** at = attributes; at && at[0] && at[1]; at += 2) {
        list.push_back(
            {reader.m_controlBytes.Restore(at[0]), reader.m_controlBytes.Restore(at[1])});
    }
    const std::string qualifiedName = reader.m_controlBytes.Restore(name);
    // The namespace URI is always empty: names arrive unsplit, and the local name is cut from the
    // restored qualified name.
    if (reader.StartElement({}, LocalName(qualifiedName), qualifiedName, list) != 0) {
        reader.Stop(XmlReadStatus::Aborted);
    }
}

void XmlReader::OnEndElement(void* self, const char* name) {
    auto& reader = *static_cast<XmlReader*>(self);
    if (reader.m_stopped || !reader.FlushText()) return;
    --reader.m_depth;
    const std::string qualifiedName = reader.m_controlBytes.Restore(name);
    if (reader.EndElement({}, LocalName(qualifiedName), qualifiedName) != 0) {
        reader.Stop(XmlReadStatus::Aborted);
    }
}

void XmlReader::OnCharacters(void* self, const char* text, int length) {
    auto& reader = *static_cast<XmlReader*>(self);
    if (reader.m_stopped) return;
    reader.m_pendingText.append(text, static_cast<std::size_t>(length));
}

void XmlReader::OnComment(void* self, const char*) {
    auto& reader = *static_cast<XmlReader*>(self);
    // The comment's content is dropped, but it still ends the current text run, so text on both
    // sides arrives in two Characters() calls.
    if (!reader.m_stopped) reader.FlushText();
}

void XmlReader::OnProcessingInstruction(void* self, const char*, const char*) {
    auto& reader = *static_cast<XmlReader*>(self);
    if (!reader.m_stopped) reader.FlushText();
}

}  // namespace libkel_xml
