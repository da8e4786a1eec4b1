/*
 * Lets grammar tests write grammars as JSON: ToPList converts parsed JSON into the property-list
 * item tree that LoadLanguage reads, and LanguageFromJson runs both steps.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "src/bundle/grammar/GrammarLoader.h"
#include "src/tool/plist/PListItem.h"
#include "veraz/Utf.h"

// Grammars for tests, written as JSON (objects keep their key order).
using OrderedJson = nlohmann::ordered_json;

// Objects become dictionaries with pairs added in iteration order, arrays become arrays, and every
// other value becomes a string.
inline std::shared_ptr<Vorlith::Tool::PListItem> ToPList(const OrderedJson& value) {
    using namespace Vorlith::Tool;
    if (value.is_object()) {
        auto dict = std::make_shared<PListDict>();
        for (const auto& [key, item] : value.items())
            dict->Add(std::make_shared<PListPair>(veraz::Utf8ToUtf16(key), ToPList(item)));
        return dict;
    }
    if (value.is_array()) {
        auto array = std::make_shared<PListArray>();
        for (const auto& item : value) array->Add(ToPList(item));
        return array;
    }
    // A string yields its contents without quotes; anything else uses dump(), so 5 gives "5", true
    // gives "true" and null gives "null".
    return std::make_shared<PListString>(
        veraz::Utf8ToUtf16(value.is_string() ? value.get<std::string>() : value.dump()));
}

inline std::shared_ptr<Vorlith::Bundle::Language> LanguageFromJson(const char* json) {
    // parse throws on malformed JSON; the converted tree is a temporary owned by this expression
    // and is released when the call returns.
    return Vorlith::Bundle::LoadLanguage(ToPList(OrderedJson::parse(json)).get());
}
