/*
 * Renders a JsonValue tree as the editor's indented text and converts between JsonObject trees and
 * property-list items. WriteValue recurses with one shared indent string that gains a tab per
 * object level. It uses WriteQuoted for strings and keys and ToString for other scalars. ToJson
 * and ToPList map containers element by element and turn scalars into strings, so a number sent
 * through a property list comes back as a string.
 */
#include "src/tool/JsonWriter.h"

#include <cstdio>

namespace Vorlith::Tool {

namespace {

void WriteQuoted(std::u16string_view text, std::u16string& out) {
    out += u'"';
    for (char16_t c : text) {
        switch (c) {
            case u'\\':
                out += u"\\\\";
                break;
            case u'"':
                out += u"\\\"";
                break;
            case u'\n':
                out += u"\\n";
                break;
            case u'\r':
                out += u"\\r";
                break;
            case u'\t':
                out += u"\\t";
                break;
            default:
                // Raw control characters would not survive the array indentation.
                if (c < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
                    out.append(escape, escape + 6);
                } else {
                    out += c;
                }
        }
    }
    out += u'"';
}

bool HoldsObject(const JsonArray& array) {
    for (const auto& item : array.Items()) {
        if (item && item->GetType() == JsonValue::kObject) return true;
    }
    return false;
}

void WriteValue(const JsonValue* value, std::u16string& indent, std::u16string& out) {
    // A null slot is written as null and reads back as a JsonNull.
    if (!value) {
        out += u"null";
        return;
    }
    switch (value->GetType()) {
        case JsonValue::kString:
            WriteQuoted(static_cast<const JsonString&>(*value).Text(), out);
            return;
        case JsonValue::kObject: {
            const auto& members = static_cast<const JsonObject&>(*value).Members();
            out += u"{\n";
            indent += u'\t';
            for (std::size_t i = 0; i < members.size(); ++i) {
                out += indent;
                // Keys are escaped like strings: a quote or backslash in a key
                // would otherwise not read back.
                WriteQuoted(members[i].key, out);
                out += u" : ";
                WriteValue(members[i].value.get(), indent, out);
                if (i + 1 < members.size()) out += u',';
                out += u'\n';
            }
            // The tab added above is removed first, so the closing brace sits at the outer level.
            indent.pop_back();
            out += indent;
            out += u'}';
            return;
        }
        case JsonValue::kArray: {
            const auto& array = static_cast<const JsonArray&>(*value);
            // Without an object inside, the array stays on one line, and every item, the last too,
            // is followed by ", ", so an empty array becomes "[  ]".
            if (!HoldsObject(array)) {
                out += u"[ ";
                for (const auto& item : array.Items()) {
                    WriteValue(item.get(), indent, out);
                    out += u", ";
                }
                out += u" ]";
                return;
            }
            // Each item is written into its own buffer at the current indent, then copied with a
            // tab after every newline, which pushes its inner lines one level deeper.
            out += u"[\n";
            for (const auto& item : array.Items()) {
                std::u16string text;
                WriteValue(item.get(), indent, text);
                for (char16_t c : text) {
                    out += c;
                    if (c == u'\n') out += u'\t';
                }
                out += u", \n";
            }
            out += u']';
            return;
        }
        default:
            out += value->ToString();
            return;
    }
}

std::unique_ptr<JsonValue> ToJson(const PListItem* item) {
    if (!item) return std::make_unique<JsonNull>();
    switch (item->GetType()) {
        case PListItem::kDict: {
            auto object = std::make_unique<JsonObject>();
            for (const auto& pair : static_cast<const PListDict&>(*item).Pairs()) {
                // Null pairs are skipped, and duplicate keys are kept in order as separate
                // members.
                if (pair) object->Add(pair->Key(), ToJson(pair->Value().get()));
            }
            return object;
        }
        case PListItem::kArray: {
            auto array = std::make_unique<JsonArray>();
            for (const auto& child : static_cast<const PListArray&>(*item).Items()) {
                array->Add(ToJson(child.get()));
            }
            return array;
        }
        // A pair outside a dictionary contributes only its value; its key is dropped.
        case PListItem::kPair:
            return ToJson(static_cast<const PListPair&>(*item).Value().get());
        default:
            return std::make_unique<JsonString>(GetString(item));
    }
}

std::shared_ptr<PListItem> ToPList(const JsonValue* value) {
    // Null becomes the string null, the same text JsonNull::ToString gives.
    if (!value) return std::make_shared<PListString>(u"null");
    switch (value->GetType()) {
        case JsonValue::kObject: {
            auto dict = std::make_shared<PListDict>();
            for (const auto& member : static_cast<const JsonObject&>(*value).Members()) {
                dict->Add(std::make_shared<PListPair>(member.key, ToPList(member.value.get())));
            }
            return dict;
        }
        case JsonValue::kArray: {
            auto array = std::make_shared<PListArray>();
            for (const auto& item : static_cast<const JsonArray&>(*value).Items()) {
                array->Add(ToPList(item.get()));
            }
            return array;
        }
        default:
            return std::make_shared<PListString>(value->ToString());
    }
}

}  // namespace

std::u16string Write(const JsonValue& value) {
    std::u16string out;
    std::u16string indent;
    WriteValue(&value, indent, out);
    return out;
}

// The downcast relies on ToJson having built an object, which it does when the root is a
// dictionary item.
std::unique_ptr<JsonObject> PListToJson(const PListContainer& container) {
    const auto root = FindRootDict(container);
    if (!root) return nullptr;
    auto object = ToJson(root.get());
    return std::unique_ptr<JsonObject>(static_cast<JsonObject*>(object.release()));
}

std::unique_ptr<JsonObject> PListToJson(const std::shared_ptr<PListContainer>& container) {
    return container ? PListToJson(*container) : nullptr;
}

std::shared_ptr<PListContainer> JsonToPList(const JsonObject& object) {
    auto container = std::make_shared<PListContainer>();
    container->items.push_back(ToPList(&object));
    return container;
}

}  // namespace Vorlith::Tool
