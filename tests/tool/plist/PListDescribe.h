/*
 * Renders a property-list tree as one compact line, so tests can compare a whole tree with a
 * single string. Strings are quoted, pairs read key=value, arrays use brackets, dictionaries use
 * braces with commas inside, and a container's roots are joined by spaces.
 */
#pragma once

#include <string>

#include "src/tool/plist/PListItem.h"
#include "veraz/Utf.h"

// A compact text of a tree for comparisons in tests: {key=value,...}, [a,b], "text".
inline std::string Describe(const Vorlith::Tool::PListItem* item) {
    using namespace Vorlith::Tool;
    if (!item) return "null";
    switch (item->GetType()) {
        case PListItem::kString:
            return "\"" + veraz::Utf16ToUtf8(GetString(item)) + "\"";
        case PListItem::kPair: {
            const auto& pair = static_cast<const PListPair&>(*item);
            return veraz::Utf16ToUtf8(pair.Key()) + "=" + Describe(pair.Value().get());
        }
        case PListItem::kArray: {
            std::string text = "[";
            for (const auto& child : static_cast<const PListArray&>(*item).Items()) {
                // Until the first child is added, text holds only the opening bracket. Size above
                // 1 therefore means a comma is needed, and an empty array stays "[]".
                if (text.size() > 1) text += ",";
                text += Describe(child.get());
            }
            return text + "]";
        }
        case PListItem::kDict: {
            std::string text = "{";
            for (const auto& pair : static_cast<const PListDict&>(*item).Pairs()) {
                if (text.size() > 1) text += ",";
                text += Describe(pair.get());
            }
            return text + "}";
        }
    }
    return "?";
}

inline std::string Describe(const std::shared_ptr<Vorlith::Tool::PListContainer>& container) {
    // A null container reads "empty", while a container without roots gives an empty string, so
    // the two cases stay apart.
    if (!container) return "empty";
    std::string text;
    for (const auto& item : container->items) {
        if (!text.empty()) text += " ";
        text += Describe(item.get());
    }
    return text;
}
