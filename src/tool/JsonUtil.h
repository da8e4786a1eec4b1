#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "src/tool/JsonValue.h"

// Typed access to JSON values for code that expects a given shape.
//
//   const JsonObject& object = JsonUtil::AsObject(value);
//   const std::u16string& name = JsonUtil::AsString(JsonUtil::GetMember(object, u"name"));
namespace Vorlith::Tool::JsonUtil {

// A value that is required is missing.
class JsonNullError : public std::runtime_error {
public:
    JsonNullError() : std::runtime_error("Vorlith.Tool.JsonNullError") {}
};

// A value is of another kind than the one asked for.
class JsonBadCast : public std::runtime_error {
public:
    JsonBadCast() : std::runtime_error("Vorlith.Tool.JsonBadCast") {}
};

// The value of the first member named `key`; JsonNullError when there is none.
const JsonValue& GetMember(const JsonObject& object, std::u16string_view key);

// Each throws JsonNullError for null and JsonBadCast for another kind.
const JsonObject& AsObject(const JsonValue* value);
const JsonArray& AsArray(const JsonValue* value);
const std::u16string& AsString(const JsonValue* value);
const JsonNumber& AsNumber(const JsonValue* value);
bool AsBoolean(const JsonValue* value);

inline const JsonObject& AsObject(const JsonValue& value) { return AsObject(&value); }
inline const JsonArray& AsArray(const JsonValue& value) { return AsArray(&value); }
inline const std::u16string& AsString(const JsonValue& value) { return AsString(&value); }
inline const JsonNumber& AsNumber(const JsonValue& value) { return AsNumber(&value); }
inline bool AsBoolean(const JsonValue& value) { return AsBoolean(&value); }

}  // namespace Vorlith::Tool::JsonUtil
