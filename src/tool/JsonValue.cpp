/*
 * Holds the out-of-line members of the JSON value classes: deep copies, the number's storage and
 * text, container insertion and lookup, and the traverser's default descent. Containers own their
 * elements through unique_ptr, and both the traverser and Clone accept a null element.
 */
#include "src/tool/JsonValue.h"

#include <bit>
#include <cstdio>

namespace Vorlith::Tool {

// Null elements are skipped, so a visitor never receives one.
void JsonTraverser::VisitArray(const JsonArray& array) {
    for (const auto& item : array.Items()) {
        if (item) item->Accept(*this);
    }
}

void JsonTraverser::VisitObject(const JsonObject& object) {
    for (const auto& member : object.Members()) {
        if (member.value) member.value->Accept(*this);
    }
}

std::unique_ptr<JsonValue> JsonString::Clone() const {
    return std::make_unique<JsonString>(m_text);
}

// All three kinds share one 32-bit word. The constructor fixes m_kind, and the readers reinterpret
// the bits rather than convert them, so Real() on the integer 1 gives a tiny denormal, not 1.0.
JsonNumber::JsonNumber(std::int32_t value)
    : m_bits(std::bit_cast<std::uint32_t>(value)), m_kind(kInteger) {}

JsonNumber::JsonNumber(std::uint32_t value) : m_bits(value), m_kind(kUnsigned) {}

JsonNumber::JsonNumber(float value) : m_bits(std::bit_cast<std::uint32_t>(value)), m_kind(kReal) {}

std::int32_t JsonNumber::Integer() const { return std::bit_cast<std::int32_t>(m_bits); }

float JsonNumber::Real() const { return std::bit_cast<float>(m_bits); }

std::unique_ptr<JsonValue> JsonNumber::Clone() const { return std::make_unique<JsonNumber>(*this); }

std::u16string JsonNumber::ToString() const {
    char text[64];
    switch (m_kind) {
        case kUnsigned:
            std::snprintf(text, sizeof text, "%u", Unsigned());
            break;
        case kReal:
            std::snprintf(text, sizeof text, "%f", static_cast<double>(Real()));
            break;
        // kInteger and kUnset share this case; an unset number has zero bits and prints "0".
        default:
            std::snprintf(text, sizeof text, "%d", Integer());
            break;
    }
    // The widest real, the largest float with six decimals, takes 46 characters.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::unique_ptr<JsonValue> JsonBoolean::Clone() const {
    return std::make_unique<JsonBoolean>(m_value);
}

std::unique_ptr<JsonValue> JsonNull::Clone() const { return std::make_unique<JsonNull>(); }

std::unique_ptr<JsonValue> JsonArray::Clone() const {
    auto copy = std::make_unique<JsonArray>();
    // A null element is copied as null, so the copy keeps the same length and positions.
    for (const auto& item : m_items) copy->Add(item ? item->Clone() : nullptr);
    return copy;
}

// The returned pointer stays valid while the array holds the element, even after later Adds
// reallocate the vector, since only the unique_ptr moves.
JsonValue* JsonArray::Add(std::unique_ptr<JsonValue> value) {
    m_items.push_back(std::move(value));
    return m_items.back().get();
}

std::unique_ptr<JsonValue> JsonObject::Clone() const {
    auto copy = std::make_unique<JsonObject>();
    for (const auto& member : m_members) {
        copy->Add(member.key, member.value ? member.value->Clone() : nullptr);
    }
    return copy;
}

JsonValue* JsonObject::Add(std::u16string key, std::unique_ptr<JsonValue> value) {
    m_members.push_back({std::move(key), std::move(value)});
    return m_members.back().value.get();
}

const JsonValue* JsonObject::Find(std::u16string_view key) const {
    for (const auto& member : m_members) {
        if (member.key == key) return member.value.get();
    }
    return nullptr;
}

}  // namespace Vorlith::Tool
