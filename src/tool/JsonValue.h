#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The JSON values the bundle editor shows grammars and preferences as. A
// container owns its elements. Numbers are 32 bits: a signed or unsigned
// integer or a single-precision real.
//
//   auto object = std::make_unique<JsonObject>();
//   object->Add(u"name", std::make_unique<JsonString>(u"C"));
//   object->Add(u"count", std::make_unique<JsonNumber>(std::int32_t{2}));
//   std::u16string text = Write(*object);
namespace Vorlith::Tool {

class JsonString;
class JsonNumber;
class JsonBoolean;
class JsonNull;
class JsonArray;
class JsonObject;

// Visits values; the defaults of the containers go on into their elements.
class JsonTraverser {
public:
    virtual ~JsonTraverser() = default;
    virtual void VisitString(const JsonString&) {}
    virtual void VisitNumber(const JsonNumber&) {}
    virtual void VisitBoolean(const JsonBoolean&) {}
    virtual void VisitNull(const JsonNull&) {}
    virtual void VisitArray(const JsonArray& array);
    virtual void VisitObject(const JsonObject& object);
};

class JsonValue {
public:
    enum Type {
        kValue = 0,
        kString = 1,
        kNumber = 2,
        kBoolean = 3,
        kNull = 4,
        kArray = 5,
        kObject = 6
    };

    virtual ~JsonValue() = default;
    virtual int GetType() const { return kValue; }
    virtual std::unique_ptr<JsonValue> Clone() const = 0;
    // The text of a scalar; empty for containers.
    virtual std::u16string ToString() const { return {}; }
    virtual void Accept(JsonTraverser& traverser) const = 0;
};

class JsonString : public JsonValue {
public:
    explicit JsonString(std::u16string text = {}) : m_text(std::move(text)) {}
    int GetType() const override { return kString; }
    std::unique_ptr<JsonValue> Clone() const override;
    std::u16string ToString() const override { return m_text; }
    void Accept(JsonTraverser& traverser) const override { traverser.VisitString(*this); }

    const std::u16string& Text() const { return m_text; }

private:
    std::u16string m_text;
};

class JsonNumber : public JsonValue {
public:
    enum Kind { kUnset = 0, kInteger = 1, kUnsigned = 2, kReal = 3 };

    JsonNumber() = default;
    explicit JsonNumber(std::int32_t value);
    explicit JsonNumber(std::uint32_t value);
    explicit JsonNumber(float value);
    int GetType() const override { return kNumber; }
    std::unique_ptr<JsonValue> Clone() const override;
    // "%d", "%u" or "%f" by kind.
    std::u16string ToString() const override;
    void Accept(JsonTraverser& traverser) const override { traverser.VisitNumber(*this); }

    Kind NumberKind() const { return m_kind; }
    std::int32_t Integer() const;
    std::uint32_t Unsigned() const { return m_bits; }
    float Real() const;

private:
    std::uint32_t m_bits = 0;  // read as Integer(), Unsigned() or Real() by kind
    Kind m_kind = kUnset;
};

class JsonBoolean : public JsonValue {
public:
    explicit JsonBoolean(bool value = false) : m_value(value) {}
    int GetType() const override { return kBoolean; }
    std::unique_ptr<JsonValue> Clone() const override;
    std::u16string ToString() const override { return m_value ? u"true" : u"false"; }
    void Accept(JsonTraverser& traverser) const override { traverser.VisitBoolean(*this); }

    bool Value() const { return m_value; }

private:
    bool m_value;
};

class JsonNull : public JsonValue {
public:
    int GetType() const override { return kNull; }
    std::unique_ptr<JsonValue> Clone() const override;
    std::u16string ToString() const override { return u"null"; }
    void Accept(JsonTraverser& traverser) const override { traverser.VisitNull(*this); }
};

class JsonArray : public JsonValue {
public:
    int GetType() const override { return kArray; }
    std::unique_ptr<JsonValue> Clone() const override;
    void Accept(JsonTraverser& traverser) const override { traverser.VisitArray(*this); }

    const std::vector<std::unique_ptr<JsonValue>>& Items() const { return m_items; }
    JsonValue* Add(std::unique_ptr<JsonValue> value);

private:
    std::vector<std::unique_ptr<JsonValue>> m_items;
};

// Members keep their insertion order; keys are not checked for duplicates.
class JsonObject : public JsonValue {
public:
    struct Member {
        std::u16string key;
        std::unique_ptr<JsonValue> value;
    };

    int GetType() const override { return kObject; }
    std::unique_ptr<JsonValue> Clone() const override;
    void Accept(JsonTraverser& traverser) const override { traverser.VisitObject(*this); }

    const std::vector<Member>& Members() const { return m_members; }
    JsonValue* Add(std::u16string key, std::unique_ptr<JsonValue> value);
    // The value of the first member with `key`, or null.
    const JsonValue* Find(std::u16string_view key) const;

private:
    std::vector<Member> m_members;
};

}  // namespace Vorlith::Tool
