#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "libkel_xml/ControlByteMap.h"

struct XML_ParserStruct;

namespace libkel_xml {

struct XmlAttribute {
    std::string name;
    std::string value;
};

enum class XmlReadStatus {
    Ok,
    SyntaxError,  // not well-formed; what was reported before the error stands
    ReadError,    // the input source failed
    TooLarge,     // more than kMaxInputBytes of input: nothing was parsed
    TooDeep,      // more than kMaxDepth open elements: parsing stopped there
    Aborted,      // a callback returned non-zero
};

// Base of the event-driven readers: runs the XML parser over the bytes that
// Read() supplies and reports elements and text through the virtual callbacks,
// with names and text in UTF-8. A subclass supplies Read() and the callbacks.
//
// Guarantees beyond the parser's own:
//   - one text run arrives in one Characters() call (the parser splits runs at
//     entities, line ends and buffer edges; a comment or processing instruction
//     still ends a run);
//   - raw control characters in the text survive (see ControlByteMap);
//   - input is bounded: more than 64 MB, or elements nested deeper than 512,
//     is refused (Status() says which) instead of exhausting memory or stack.
//
//   class Counter : public libkel_xml::SimpleXmlReader {
//       int StartElement(...) override { ++count; return 0; }
//   };
//   Counter counter;
//   if (counter.OpenFile(path) && counter.Parse(nullptr) == 0) use(counter.count);
class XmlReader {
public:
    static constexpr std::size_t kMaxInputBytes = 64u << 20;
    static constexpr int kMaxDepth = 512;

    XmlReader();
    virtual ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Each callback returns 0 to go on; any other value stops the parse.
    virtual int StartElement(std::string_view namespaceUri, std::string_view localName,
                             std::string_view qualifiedName,
                             std::span<const XmlAttribute> attributes);
    virtual int EndElement(std::string_view namespaceUri, std::string_view localName,
                           std::string_view qualifiedName);
    virtual int Characters(std::string_view text);
    virtual int StartDocument() { return 0; }
    virtual int EndDocument() { return 0; }

    // The input source: fills up to `byteCount` bytes and stores the count in
    // `bytesRead`. Returns 1 at the end of input (fewer bytes than asked), 0 when
    // more may follow, and -1 when reading failed. The base has no input.
    virtual int Read(char* buffer, int byteCount, int* bytesRead);

    // Parses everything Read() supplies. `encoding` forces the document's
    // encoding; null lets the parser detect it. 0 on success, -1 otherwise.
    virtual int Parse(const char* encoding);

    XmlReadStatus Status() const { return m_status; }
    // True when the input was refused for its size or depth.
    bool Refused() const {
        return m_status == XmlReadStatus::TooLarge || m_status == XmlReadStatus::TooDeep;
    }

private:
    static void OnStartElement(void* self, const char* name, const char** attributes);
    static void OnEndElement(void* self, const char* name);
    static void OnCharacters(void* self, const char* text, int length);
    static void OnComment(void* self, const char* text);
    static void OnProcessingInstruction(void* self, const char* target, const char* data);

    bool ReadAll(std::string& input);
    bool FlushText();
    void Stop(XmlReadStatus status);

    XML_ParserStruct* m_parser = nullptr;
    bool m_used = false;  // the parser has run once and must be reset before the next run
    bool m_stopped = false;
    int m_depth = 0;
    XmlReadStatus m_status = XmlReadStatus::Ok;
    std::string m_pendingText;  // the current text run, joined from the parser's pieces
    ControlByteMap m_controlBytes;
};

}  // namespace libkel_xml
