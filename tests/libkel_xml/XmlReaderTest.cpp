/*
 * Tests for the event-driven SimpleXmlReader through Recorder, which stores each start, end and
 * text event as a string so a whole parse compares as one vector. Run loads bytes with SetMemory
 * and then calls Parse, which returns 0 on success and -1 otherwise, after which Status gives the
 * reason. The cases cover merging of text runs, raw control bytes in UTF-8 documents, limits on
 * depth and size, aborts from a callback, and custom Read sources that stall or fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libkel_xml/SimpleXmlReader.h"

using libkel_xml::SimpleXmlReader;
using libkel_xml::XmlAttribute;
using libkel_xml::XmlReader;
using libkel_xml::XmlReadStatus;

namespace {

// Records the events as "<name", ">name" and "text".
class Recorder : public SimpleXmlReader {
public:
    // Records the qualified name and the first attribute's value, if any, prefixed by "@".
    // Returning 1 when the name equals stopAt makes the parse stop with Status Aborted.
    int StartElement(std::string_view, std::string_view localName, std::string_view qualifiedName,
                     std::span<const XmlAttribute> attributes) override {
        events.push_back("<" + std::string(qualifiedName));
        if (!attributes.empty()) events.push_back("@" + attributes[0].value);
        lastLocalName = localName;
        return std::string(qualifiedName) == stopAt ? 1 : 0;
    }
    int EndElement(std::string_view, std::string_view, std::string_view name) override {
        events.push_back(">" + std::string(name));
        return 0;
    }
    int Characters(std::string_view text) override {
        events.emplace_back(text);
        return 0;
    }
    // Clears events first so one Recorder can be reused across cases; encoding, when given, is
    // passed straight to Parse.
    int Run(std::string_view bytes, const char* encoding = nullptr) {
        events.clear();
        SetMemory(bytes);
        return Parse(encoding);
    }

    std::vector<std::string> events;
    std::string lastLocalName;
    // Empty by default, so no element stops the parse until a test sets it.
    std::string stopAt;
};

using Events = std::vector<std::string>;

}  // namespace

// All content between tags arrives as one Characters event, with entities resolved, CRLF turned
// into LF and CDATA content inlined. Comments and processing instructions split it into separate
// events.
TEST(XmlReader, OneTextRunArrivesInOneEvent) {
    Recorder reader;
    // The parser splits runs at entities, line ends and CDATA; a comment or an
    // instruction ends a run.
    ASSERT_EQ(reader.Run("<a>x &amp; y\r\nz<![CDATA[<w>]]>!<!--c-->after<?pi?>end</a>"), 0);
    EXPECT_EQ(reader.events, (Events{"<a", "x & y\nz<w>!", "after", "end", ">a"}));

    // The qualified name keeps the prefix and the local name drops it; a self-closing element
    // still produces an end event.
    ASSERT_EQ(reader.Run("<p:a q='v'/>"), 0);
    EXPECT_EQ(reader.events, (Events{"<p:a", "@v", ">p:a"}));
    EXPECT_EQ(reader.lastLocalName, "a");
}

// Control bytes that XML 1.0 forbids, NUL included, reach Characters unchanged in UTF-8 input, and
// a private-use character reference arrives as its UTF-8 bytes. The text event is the one just
// before the final end event, hence the lookup at size minus two.
TEST(XmlReader, RawControlCharactersSurvive) {
    Recorder reader;
    struct Case {
        std::string document;
        std::string text;
    } cases[] = {
        {"<a>\x03</a>", "\x03"},
        {"<a>\x1b@\x01\x1f\x0b\x0c\x08</a>", "\x1b@\x01\x1f\x0b\x0c\x08"},
        {std::string("<a>x\0y</a>", 10), std::string("x\0y", 3)},
        // Private-use characters of the document itself stay what they are.
        {"<a>\xEE\x80\x80\x03&#xE021;\xEE\x80\xA3</a>", "\xEE\x80\x80\x03\xEE\x80\xA1\xEE\x80\xA3"},
        {"<?xml version='1.0' encoding='utf-8'?><a k='\x02'>\x02</a>", "\x02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        ASSERT_EQ(reader.Run(c.document), 0);
        EXPECT_EQ(reader.events.at(reader.events.size() - 2), c.text);
    }
    // After the loop the events belong to the last case, whose attribute value also keeps its
    // control byte.
    EXPECT_EQ(reader.events[1], "@\x02");

    // A document in another encoding is left to the parser, which refuses the byte.
    EXPECT_EQ(reader.Run("<?xml version='1.0' encoding='ISO-8859-1'?><a>\x03</a>"), -1);
    EXPECT_EQ(reader.Run("<a>\x03</a>", "UTF-16"), -1);
}

// Events before a syntax error are still delivered, and empty input is a syntax error. Nesting of
// exactly kMaxDepth parses, but one more level fails with TooDeep, which Refused also reports.
// Input over kMaxInputBytes is refused before any event. A nonzero callback result stops the parse
// after that event, so <c> never appears.
TEST(XmlReader, ErrorsLimitsAndAborts) {
    Recorder reader;
    EXPECT_EQ(reader.Run("<a><b>text</a>"), -1);
    EXPECT_EQ(reader.Status(), XmlReadStatus::SyntaxError);
    EXPECT_EQ(reader.events, (Events{"<a", "<b", "text"}));

    EXPECT_EQ(reader.Run(""), -1);
    EXPECT_EQ(reader.Status(), XmlReadStatus::SyntaxError);

    std::string deep;
    for (int i = 0; i < XmlReader::kMaxDepth; ++i) deep += "<a>";
    for (int i = 0; i < XmlReader::kMaxDepth; ++i) deep += "</a>";
    EXPECT_EQ(reader.Run(deep), 0);
    EXPECT_EQ(reader.Run("<b>" + deep + "</b>"), -1);
    EXPECT_EQ(reader.Status(), XmlReadStatus::TooDeep);
    EXPECT_TRUE(reader.Refused());

    std::string large(XmlReader::kMaxInputBytes + 1, ' ');
    large.replace(0, 3, "<a>");
    EXPECT_EQ(reader.Run(large), -1);
    EXPECT_EQ(reader.Status(), XmlReadStatus::TooLarge);
    EXPECT_TRUE(reader.events.empty());

    reader.stopAt = "b";
    EXPECT_EQ(reader.Run("<a><b/><c/></a>"), -1);
    EXPECT_EQ(reader.Status(), XmlReadStatus::Aborted);
    EXPECT_EQ(reader.events, (Events{"<a", "<b"}));
}

TEST(XmlReader, SourceThatNeverEndsDoesNotHang) {
    // Reports "more to come" with no bytes: taken as the end of input.
    class Stuck : public XmlReader {
    public:
        // Sends the document once, then reports success with zero bytes on every later call; Parse
        // must take that as the end of input.
        int Read(char* buffer, int, int* bytesRead) override {
            if (m_sent) {
                *bytesRead = 0;
                return 0;
            }
            m_sent = true;
            std::memcpy(buffer, "<a/>", 4);
            *bytesRead = 4;
            return 0;
        }
        bool m_sent = false;
    } stuck;
    EXPECT_EQ(stuck.Parse(nullptr), 0);

    class Failing : public XmlReader {
    public:
        // A read that returns -1 makes Parse fail with ReadError.
        int Read(char*, int, int* bytesRead) override {
            *bytesRead = 0;
            return -1;
        }
    } failing;
    EXPECT_EQ(failing.Parse(nullptr), -1);
    EXPECT_EQ(failing.Status(), XmlReadStatus::ReadError);
}
