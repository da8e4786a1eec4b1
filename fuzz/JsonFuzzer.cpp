// Any text parses to an object, to nothing or to a syntax error, without a
// crash; a parsed object written out parses back to the same text, and as a
// property list it loads back to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/tool/JsonParser.h"
#include "src/tool/JsonWriter.h"
#include "src/tool/plist/PListLoader.h"
#include "src/tool/plist/PListWriter.h"
#include "veraz/Utf.h"

namespace {

using namespace Vorlith::Tool;

std::size_t Depth(const JsonValue* value) {
    std::size_t deepest = 0;
    if (value && value->GetType() == JsonValue::kArray) {
        for (const auto& item : static_cast<const JsonArray&>(*value).Items()) {
            deepest = std::max(deepest, Depth(item.get()));
        }
        return deepest + 1;
    }
    if (value && value->GetType() == JsonValue::kObject) {
        for (const auto& member : static_cast<const JsonObject&>(*value).Members()) {
            deepest = std::max(deepest, Depth(member.value.get()));
        }
        return deepest + 1;
    }
    return 0;
}

// Text a UTF-8 XML file cannot hold: lone surrogates (there is no UTF-8 for
// them) and the two non-characters U+FFFE and U+FFFF.
bool FitsInXml(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 0xFFFE || c == 0xFFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text =
        veraz::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<JsonObject> object;
    try {
        object = JsonParser::Parse(text);
    } catch (const JsonParserSyntaxError&) {
        return 0;
    }
    if (!object) return 0;
    const std::u16string written = Write(*object);
    auto reparsed = JsonParser::Parse(written);
    if (!reparsed || Write(*reparsed) != written) std::abort();

    // The <plist> and <dict> elements take two levels of the XML reader's depth.
    if (Depth(object.get()) + 2 > 512 || !FitsInXml(written)) return 0;
    auto plist = JsonToPList(*object);
    auto loaded = PListLoader().LoadMemory(WritePListBytes(*plist));
    if (!loaded || !PListContainersEqual(*plist, *loaded)) std::abort();
    return 0;
}
