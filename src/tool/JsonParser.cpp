/*
 * Turns lenient JSON-like UTF-16 text into a JsonObject tree. A Tokenizer splits the text into
 * punctuation, bare words and quoted strings, decoding escapes as it goes; MakeScalar turns each
 * word or string into a value. Parse keeps a stack of Frames, one per open container, and hands
 * each value to the innermost one. It returns null when no "{" appears outside a string. It throws
 * JsonParserSyntaxError with the tokenizer offset on a token the grammar does not allow, or when
 * the text ends with a container still open.
 */
#include "src/tool/JsonParser.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace Vorlith::Tool {

namespace {

enum class TokenKind { End, Punctuation, Word, String };

struct Token {
    TokenKind kind = TokenKind::End;
    std::u16string text;
};

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

bool IsPunctuation(char16_t c) {
    return c == u'{' || c == u'}' || c == u'[' || c == u']' || c == u':' || c == u',';
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Reads tokens from the front only. m_at only moves forward, so Offset is the position just after
// the last token read, or the text length once End has come back.
class Tokenizer {
public:
    explicit Tokenizer(std::u16string_view text) : m_text(text) {}

    std::size_t Offset() const { return m_at; }

    Token Next() {
        while (m_at < m_text.size() && IsSpace(m_text[m_at])) ++m_at;
        Token token;
        if (m_at == m_text.size()) return token;
        const char16_t c = m_text[m_at];
        if (IsPunctuation(c)) {
            token.kind = TokenKind::Punctuation;
            token.text.assign(1, c);
            ++m_at;
        } else if (c == u'"') {
            token.kind = TokenKind::String;
            ++m_at;
            ReadQuoted(token.text);
        } else {
            // A bare word runs up to whitespace, punctuation or a quote, so a"b" yields the word a
            // and then the string b.
            token.kind = TokenKind::Word;
            const std::size_t start = m_at;
            while (m_at < m_text.size() && !IsSpace(m_text[m_at]) && !IsPunctuation(m_text[m_at]) &&
                   m_text[m_at] != u'"') {
                ++m_at;
            }
            token.text.assign(m_text.substr(start, m_at - start));
        }
        return token;
    }

private:
    // Up to the closing quote or the end of the text. An escape the format does
    // not know is kept as written, which suits regular expressions typed by hand.
    void ReadQuoted(std::u16string& out) {
        while (m_at < m_text.size()) {
            const char16_t c = m_text[m_at++];
            if (c == u'"') return;
            if (c != u'\\' || m_at == m_text.size()) {
                out += c;
                continue;
            }
            const char16_t escaped = m_text[m_at];
            char16_t value = 0;
            switch (escaped) {
                case u'"':
                    value = u'"';
                    break;
                case u'\\':
                    value = u'\\';
                    break;
                case u'/':
                    value = u'/';
                    break;
                case u'b':
                    value = u'\b';
                    break;
                case u'f':
                    value = u'\f';
                    break;
                case u'n':
                    value = u'\n';
                    break;
                case u'r':
                    value = u'\r';
                    break;
                case u't':
                    value = u'\t';
                    break;
                case u'u': {
                    int code = 0;
                    for (std::size_t i = 1; i <= 4 && code >= 0; ++i) {
                        const int digit =
                            m_at + i < m_text.size() ? HexValue(m_text[m_at + i]) : -1;
                        code = digit < 0 ? -1 : code * 16 + digit;
                    }
                    if (code >= 0) {
                        out += static_cast<char16_t>(code);
                        m_at += 5;
                        continue;
                    }
                    out += u'\\';
                    continue;
                }
                // An unknown escape keeps its backslash, and the next pass reads the escaped
                // character as ordinary text, so \d stays \d.
                default:
                    out += u'\\';
                    continue;
            }
            out += value;
            ++m_at;
        }
    }

    std::u16string_view m_text;
    std::size_t m_at = 0;
};

// "12" passes only without allowOnePoint and "0.5" only with it; "", "1.2.3" and "1e5" fail either
// way.
bool IsDigits(std::u16string_view text, bool allowOnePoint) {
    if (text.empty()) return false;
    std::size_t points = 0;
    for (char16_t c : text) {
        if (c == u'.') {
            ++points;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return allowOnePoint ? points == 1 : points == 0;
}

std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());  // digits, "-" and "." only
}

// Only bare words are interpreted, so a quoted true stays a string. The minus is stripped only for
// the digit test, and the whole text goes to the conversion. "-12" becomes the integer -12, "0.5"
// the real 0.5, "99999999999" the integer INT32_MAX, and "1.2.3" or "-" a string.
std::unique_ptr<JsonValue> MakeScalar(const Token& token) {
    const std::u16string& text = token.text;
    if (token.kind == TokenKind::Word) {
        if (text == u"true") return std::make_unique<JsonBoolean>(true);
        if (text == u"false") return std::make_unique<JsonBoolean>(false);
        if (text == u"null") return std::make_unique<JsonNull>();
        const std::u16string_view digits =
            std::u16string_view(text).substr(!text.empty() && text[0] == u'-' ? 1 : 0);
        if (IsDigits(digits, true)) {
            // Beyond the float range the value saturates, so it reads back the same.
            const double value = std::strtod(Narrow(text).c_str(), nullptr);
            return std::make_unique<JsonNumber>(
                static_cast<float>(std::clamp(value, -double(FLT_MAX), double(FLT_MAX))));
        }
        if (IsDigits(digits, false)) {
            const long long value = std::strtoll(Narrow(text).c_str(), nullptr, 10);
            return std::make_unique<JsonNumber>(
                static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX)));
        }
    }
    return std::make_unique<JsonString>(text);
}

// One container being filled; for an object, the state of the member in progress.
struct Frame {
    JsonValue* container;
    bool isObject;
    int state = 0;  // object: 0 expecting a key, 1 expecting ":", 2 expecting a value
    std::u16string key;
};

}  // namespace

// Every token before the first "{" is dropped, and if the text ends first the result is null
// rather than an error.
std::unique_ptr<JsonObject> JsonParser::Parse(std::u16string_view text) {
    Tokenizer tokens(text);
    Token token;
    do {
        token = tokens.Next();
        if (token.kind == TokenKind::End) return nullptr;
    } while (token.kind != TokenKind::Punctuation || token.text != u"{");

    auto result = std::make_unique<JsonObject>();
    std::vector<Frame> stack;
    stack.push_back({result.get(), true, 0, {}});
    // The offset is just past the offending token, or the text length when the text ended early.
    auto fail = [&]() { throw JsonParserSyntaxError(tokens.Offset()); };

    while (!stack.empty()) {
        token = tokens.Next();
        if (token.kind == TokenKind::End) fail();  // a container is still open
        // frame is used only before any push_back below, because growing the stack can move the
        // Frames.
        Frame& frame = stack.back();
        const bool punctuation = token.kind == TokenKind::Punctuation;
        const char16_t mark = punctuation ? token.text[0] : 0;

        // A value in the place of one: a scalar, or a new container to fill first.
        const bool expectsValue = frame.isObject ? frame.state == 2 : true;
        if (expectsValue && (!punctuation || mark == u'{' || mark == u'[')) {
            std::unique_ptr<JsonValue> value;
            JsonValue* opened = nullptr;
            if (!punctuation) {
                value = MakeScalar(token);
            } else {
                // The root counts as a frame, so at most kMaxDepth containers are open at once:
                // with 512 frames on the stack, one more "{" or "[" fails.
                if (stack.size() >= kMaxDepth) fail();
                value = mark == u'{' ? std::unique_ptr<JsonValue>(std::make_unique<JsonObject>())
                                     : std::make_unique<JsonArray>();
                opened = value.get();
            }
            // The new container goes into its parent before its Frame is pushed. The parent owns
            // it from here on, and opened stays valid because moving the unique_ptr does not move
            // the value.
            if (frame.isObject) {
                static_cast<JsonObject*>(frame.container)
                    ->Add(std::move(frame.key), std::move(value));
                frame.key.clear();
                frame.state = 0;
            } else {
                static_cast<JsonArray*>(frame.container)->Add(std::move(value));
            }
            if (opened) stack.push_back({opened, mark == u'{', 0, {}});
            continue;
        }

        // Outside values an array allows only "," and "]", so commas may repeat or trail: [1,,2,]
        // gives two items. A "}" or ":" there is an error.
        if (!frame.isObject) {
            if (mark == u']') {
                stack.pop_back();
            } else if (mark != u',') {
                fail();
            }
            continue;
        }
        if (mark == u'}') {
            stack.pop_back();  // a member still missing its value is dropped
        } else if (frame.state == 0 && mark == u',') {
            // Commas may lead, trail or repeat.
        } else if (frame.state == 0 && !punctuation) {
            frame.key = std::move(token.text);
            frame.state = 1;
        } else if (frame.state == 1 && mark == u':') {
            frame.state = 2;
        } else {
            // This covers a key followed by a word instead of ":", a "," or ":" where a value
            // belongs, and "]" in an object. A key may be a word or a quoted string, and since a
            // value resets the state to 0 the next key needs no comma.
            fail();
        }
    }
    return result;
}

}  // namespace Vorlith::Tool
