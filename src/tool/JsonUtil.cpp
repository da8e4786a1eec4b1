/*
 * Gives checked downcasts over JsonValue for callers that expect a given shape. Each accessor goes
 * through Cast, which throws on null before it checks the type tag, so a missing value and a wrong
 * kind raise different errors.
 */
#include "src/tool/JsonUtil.h"

namespace Vorlith::Tool::JsonUtil {

namespace {

template <typename T>
const T& Cast(const JsonValue* value, int type) {
    if (!value) throw JsonNullError();
    if (value->GetType() != type) throw JsonBadCast();
    return static_cast<const T&>(*value);
}

}  // namespace

// Find stops at the first member with the key, so later duplicates are never returned.
const JsonValue& GetMember(const JsonObject& object, std::u16string_view key) {
    const JsonValue* value = object.Find(key);
    if (!value) throw JsonNullError();
    return *value;
}

const JsonObject& AsObject(const JsonValue* value) {
    return Cast<JsonObject>(value, JsonValue::kObject);
}

const JsonArray& AsArray(const JsonValue* value) {
    return Cast<JsonArray>(value, JsonValue::kArray);
}

const std::u16string& AsString(const JsonValue* value) {
    return Cast<JsonString>(value, JsonValue::kString).Text();
}

const JsonNumber& AsNumber(const JsonValue* value) {
    return Cast<JsonNumber>(value, JsonValue::kNumber);
}

bool AsBoolean(const JsonValue* value) {
    return Cast<JsonBoolean>(value, JsonValue::kBoolean).Value();
}

}  // namespace Vorlith::Tool::JsonUtil
