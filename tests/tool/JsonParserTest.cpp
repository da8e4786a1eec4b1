/*
 * Checks the lenient JSON reader and the typed accessors of JsonUtil. Describe turns a parsed tree
 * into a compact string so each case compares with one literal. ParseText folds the three outcomes
 * (an object, no object, or a syntax error with its offset) into that same string form. The
 * grammar table covers skipped leading text, unquoted words, missing or extra commas, typed
 * scalars, escapes and error offsets. The other tests bound nesting depth and check accessor
 * failures and Clone.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/tool/JsonParser.h"
#include "src/tool/JsonUtil.h"
#include "veraz/Utf.h"

using namespace Vorlith::Tool;

namespace {

// Compact text of a value: strings quoted, numbers with their kind (i, u, r).
std::string Describe(const JsonValue* value) {
    if (!value) return "<null>";
    switch (value->GetType()) {
        case JsonValue::kString:
            return "\"" + veraz::Utf16ToUtf8(value->ToString()) + "\"";
        case JsonValue::kNumber:
            return veraz::Utf16ToUtf8(value->ToString()) +
                   "iur"[static_cast<const JsonNumber&>(*value).NumberKind() - 1];
        case JsonValue::kArray: {
            std::string text = "[";
            for (const auto& item : static_cast<const JsonArray&>(*value).Items()) {
                text += Describe(item.get()) + ";";
            }
            return text + "]";
        }
        case JsonValue::kObject: {
            std::string text = "{";
            for (const auto& member : static_cast<const JsonObject&>(*value).Members()) {
                text += veraz::Utf16ToUtf8(member.key) + ":" + Describe(member.value.get()) + ";";
            }
            return text + "}";
        }
        default:
            return veraz::Utf16ToUtf8(value->ToString());
    }
}

std::string ParseText(const std::u16string& text) {
    try {
        auto object = JsonParser::Parse(text);
        // A null result, for instance when the text has no "{" or holds only a top-level array, is
        // reported as "empty".
        return object ? Describe(object.get()) : "empty";
    } catch (const JsonParserSyntaxError& e) {
        // Every syntax error is expected to carry this same fixed message, whatever its cause.
        EXPECT_STREQ(e.what(), "構文エラー");
        return "error at " + std::to_string(e.Offset());
    }
}

}  // namespace

TEST(JsonParser, LenientGrammar) {
    // Error offsets point just past the offending token: in "{a::1}" the second colon is at index
    // 3, giving 4, and in "{:}" the colon at 1 gives 2. Out-of-range integers clamp to the int32
    // limits, and a number written with an exponent stays a string.
    struct Case {
        std::u16string text;
        const char* parsed;
    } cases[] = {
        // Words before the first "{" are skipped; a top-level array is not an object.
        {u"// comment {a: b}", "{a:\"b\";}"},
        {u"[1, 2]", "empty"},
        {u"   ", "empty"},
        {u"{a:1,}", "{a:1i;}"},
        {u"{,,a:1 b:2}", "{a:1i;b:2i;}"},
        {u"{a:1, b:}", "{a:1i;}"},
        {u"{a}", "{}"},
        {u"{a:{}, a:[]} trailing {", "{a:{};a:[];}"},
        // Scalars: words are typed, quoted words stay strings.
        {u"{a:1e3, b:-2, c:0.5, d:-.5, e:., f:1.2.3, g:--1, h:-}",
         "{a:\"1e3\";b:-2i;c:0.500000r;d:-0.500000r;e:0.000000r;f:\"1.2.3\";g:\"--1\";h:\"-\";}"},
        {u"{a:true, b:false, c:null, d:\"true\", e:\"5\", f:\"\"}",
         "{a:true;b:false;c:null;d:\"true\";e:\"5\";f:\"\";}"},
        {u"{a:99999999999, b:-99999999999}", "{a:2147483647i;b:-2147483648i;}"},
        // Escapes; unknown ones stay as written.
        {u"{\"k\\\"ey\":\"a\\\\b\\/c\\n\\t\\r\\u00e9\\u3042\\d\\u12\"}",
         "{k\"ey:\"a\\b/c\n\t\ré\u3042\\d\\u12\";}"},
        {u"{a:[1 2,,\"x\",[{b:c}],]}", "{a:[1i;2i;\"x\";[{b:\"c\";};];];}"},
        // Errors carry the offset after the offending token.
        {u"{a::1}", "error at 4"},
        {u"{a 1}", "error at 4"},
        {u"{:}", "error at 2"},
        {u"{a:1", "error at 4"},
        {u"{a:[1}", "error at 6"},
        {u"{[1]}", "error at 2"},
        {u"{a:\"open", "error at 8"},
        {u"{a:,}", "error at 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.text));
        EXPECT_EQ(ParseText(c.text), c.parsed);
    }
}

TEST(JsonParser, NestingIsBounded) {
    std::u16string deep;
    // kMaxDepth opening objects with their closing braces still parse. Putting "[]" inside the
    // innermost one adds one level and must throw, so arrays count toward the depth too.
    for (std::size_t i = 0; i < JsonParser::kMaxDepth; ++i) deep += u"{a:";
    EXPECT_TRUE(JsonParser::Parse(deep + std::u16string(JsonParser::kMaxDepth, u'}')));
    EXPECT_THROW(JsonParser::Parse(deep + u"[]"), JsonParserSyntaxError);
}

TEST(JsonUtil, TypedAccessors) {
    auto object = JsonParser::Parse(u"{s:x, n:3, b:true, o:{}, l:[]}");
    ASSERT_TRUE(object);
    EXPECT_EQ(JsonUtil::AsString(JsonUtil::GetMember(*object, u"s")), u"x");
    EXPECT_EQ(JsonUtil::AsNumber(JsonUtil::GetMember(*object, u"n")).Integer(), 3);
    EXPECT_TRUE(JsonUtil::AsBoolean(JsonUtil::GetMember(*object, u"b")));
    EXPECT_TRUE(JsonUtil::AsObject(JsonUtil::GetMember(*object, u"o")).Members().empty());
    EXPECT_TRUE(JsonUtil::AsArray(JsonUtil::GetMember(*object, u"l")).Items().empty());
    // Asking for a missing member throws JsonNullError, while a present value of the wrong type
    // throws JsonBadCast.
    EXPECT_THROW(JsonUtil::AsString(JsonUtil::GetMember(*object, u"n")), JsonUtil::JsonBadCast);
    EXPECT_THROW(JsonUtil::GetMember(*object, u"missing"), JsonUtil::JsonNullError);
    EXPECT_THROW(JsonUtil::AsObject(nullptr), JsonUtil::JsonNullError);
    try {
        JsonUtil::AsArray(*object->Find(u"s"));
        FAIL();
    } catch (const JsonUtil::JsonBadCast& e) {
        EXPECT_STREQ(e.what(), "Vorlith.Tool.JsonBadCast");
    }
    EXPECT_STREQ(JsonUtil::JsonNullError().what(), "Vorlith.Tool.JsonNullError");

    auto copy = object->Clone();
    // Comparing descriptions checks that the clone holds the same keys, order, types and number
    // kinds.
    EXPECT_EQ(Describe(copy.get()), Describe(object.get()));
}
