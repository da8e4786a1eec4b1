#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "src/tool/JsonValue.h"

namespace Vorlith::Tool {

class JsonParserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A syntax error at `Offset()` characters from the start of the text.
class JsonParserSyntaxError : public JsonParserError {
public:
    explicit JsonParserSyntaxError(std::size_t offset)
        : JsonParserError("構文エラー"), m_offset(offset) {}
    std::size_t Offset() const { return m_offset; }

private:
    std::size_t m_offset;
};

// Reads the JSON-like text of the bundle editor, leniently: anything before the
// first "{" is skipped, commas may lead, trail or be missing between members,
// keys and values may be bare words, and a member without a value is dropped.
// Quoted strings take the usual backslash escapes. A bare word is a boolean,
// null, an integer ("-12") or a real ("0.5"), else a string; a quoted word is
// always a string. Nesting deeper than kMaxDepth is a syntax error.
//
//   try {
//       std::unique_ptr<JsonObject> object = JsonParser::Parse(text);  // null: no object
//   } catch (const JsonParserSyntaxError& e) { report(e.Offset()); }
class JsonParser {
public:
    static constexpr std::size_t kMaxDepth = 512;

    static std::unique_ptr<JsonObject> Parse(std::u16string_view text);
};

}  // namespace Vorlith::Tool
