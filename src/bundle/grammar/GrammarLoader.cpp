/*
 * Reads a grammar property list into a Language and its graph of rules. LoadLanguage builds the
 * root rule from "patterns" and the repository rule from "repository". LoadRuleIn turns each rule
 * dictionary into a Rule, recursing through patterns, captures and nested repositories. Every rule
 * is created through NewOwnedRule, so the grammar's ownedRules keeps it alive while rule lists
 * hold raw pointers. Each rule records the nearest rule whose repository surrounds it, which
 * linking searches first for "#key" includes.
 */
#include "src/bundle/grammar/GrammarLoader.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "src/tool/plist/PListLoader.h"
#include "veraz/Utf.h"
#include "veraz/log/ozLog.h"

namespace Vorlith::Bundle {

namespace {

// These casts check the item's kind first and give null for null or any other kind, which every
// caller takes as nothing to load.
const Tool::PListDict* AsDict(const Tool::PListItem* value) {
    return value && value->GetType() == Tool::PListItem::kDict
               ? static_cast<const Tool::PListDict*>(value)
               : nullptr;
}

const Tool::PListArray* AsArray(const Tool::PListItem* value) {
    return value && value->GetType() == Tool::PListItem::kArray
               ? static_cast<const Tool::PListArray*>(value)
               : nullptr;
}

// The C library's decimal conversion: leading blanks and a sign are accepted and
// the number ends at the first non-digit ("01" is group 1). A key without any
// number is no group at all: taking it for group 0 would give its scope to the
// whole match.
std::optional<std::int32_t> GroupNumber(const std::u16string& key) {
    const std::string text = veraz::Utf16ToUtf8(key);
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // For example "1" gives 1 and " 2x" gives 2, while "name" leaves end at the start and gives no
    // group.
    if (end == text.c_str()) return std::nullopt;
    return static_cast<std::int32_t>(number);
}

std::shared_ptr<Rule> LoadRuleIn(const Tool::PListItem* value, Language& language,
                                 bool inRepository, Rule* enclosing);

void LoadPatterns(const Tool::PListItem* value, std::vector<RuleReference>& patterns,
                  Language& language, bool inRepository, Rule* enclosing) {
    const Tool::PListArray* array = AsArray(value);
    if (!array) return;
    for (const auto& item : array->Items()) {
        // The local shared pointer can go; the rule lives on in ownedRules, and the list keeps a
        // raw pointer to it.
        if (auto rule = LoadRuleIn(item.get(), language, inRepository, enclosing))
            patterns.push_back({rule.get(), 0});
    }
}

void LoadCaptures(const Tool::PListItem* value, std::vector<CaptureEntry>& captures,
                  Language& language, bool inRepository, Rule* enclosing) {
    const Tool::PListDict* dict = AsDict(value);
    if (!dict) return;
    for (const auto& pair : dict->Pairs()) {
        if (!pair) continue;
        // Keys that are not numbers are skipped; a repeated group number gives two entries, in
        // dictionary order.
        const std::optional<std::int32_t> group = GroupNumber(pair->Key());
        if (!group) continue;
        if (auto rule = LoadRuleIn(pair->Value().get(), language, inRepository, enclosing))
            captures.push_back({*group, rule.get(), 0});
    }
}

std::shared_ptr<libkel_onig::Pattern> Compile(const std::u16string& source) {
    // Compiled with option value 0; used for the folding markers and firstLineMatch.
    return libkel_onig::CreatePattern(source, 0);
}

// Loads the entries of a repository dictionary into `holder`'s patterns.
void LoadRepository(const Tool::PListItem* value, Rule& holder, Language& language,
                    Rule* enclosing) {
    const Tool::PListDict* entries = AsDict(value);
    if (!entries) return;
    for (const auto& entry : entries->Pairs()) {
        if (!entry) continue;
        // Entries are loaded as repository rules whose enclosing rule is the holder's owner, so
        // their own "#key" includes look in this same repository first.
        auto rule = LoadRuleIn(entry->Value().get(), language, true, enclosing);
        if (!rule) continue;
        rule->repositoryKey = entry->Key();
        holder.patterns.push_back({rule.get(), 0});
    }
}

// A new rule that `language` owns (and that looks repository keys up in
// `enclosing` first).
std::shared_ptr<Rule> NewOwnedRule(Language& language, Rule* enclosing) {
    auto rule = std::make_shared<Rule>();
    rule->language = &language;
    rule->enclosingRepository = enclosing;
    // Registering here keeps each rule alive after the loader's local pointer goes, since rule
    // lists hold only raw pointers.
    language.ownedRules.push_back(rule);
    return rule;
}

std::shared_ptr<Rule> LoadRuleIn(const Tool::PListItem* value, Language& language,
                                 bool inRepository, Rule* enclosing) {
    const Tool::PListDict* dict = AsDict(value);
    if (!dict) return nullptr;
    auto rule = NewOwnedRule(language, enclosing);
    // inRepository is passed down to the rule's patterns and captures, so everything under a
    // repository entry carries the flag.
    if (inRepository) rule->flags |= kRuleInRepository;
    // A rule with a repository of its own is where its inner rules look keys up
    // first, whichever comes first in the file.
    Rule* inner = enclosing;
    for (const auto& pair : dict->Pairs()) {
        if (pair && pair->Key() == u"repository" && AsDict(pair->Value().get())) {
            // The holder itself keeps the outer enclosing rule, so the chain from an inner rule
            // leads outward.
            rule->repositoryRule = NewOwnedRule(language, enclosing).get();
            inner = rule.get();
        }
    }
    // Unknown keys are ignored.
    for (const auto& pair : dict->Pairs()) {
        if (!pair) continue;
        const std::u16string& key = pair->Key();
        const Tool::PListItem* item = pair->Value().get();
        const std::u16string& text = Tool::GetString(item);
        if (key == u"name") {
            rule->name = text;
        } else if (key == u"contentName") {
            rule->contentName = text;
        } else if (key == u"end") {
            rule->SetEnd(text);
        } else if (key == u"include") {
            rule->include = text;
        } else if (key == u"comment") {
            rule->comment = text;
        } else if (key == u"match") {
            rule->SetMatch(text);
        } else if (key == u"begin") {
            rule->SetBegin(text);
        } else if (key == u"patterns") {
            // Nested patterns and captures get inner, so a repository on this rule is searched
            // first for their includes.
            LoadPatterns(item, rule->patterns, language, inRepository, inner);
        } else if (key == u"captures") {
            LoadCaptures(item, rule->captures, language, inRepository, inner);
        } else if (key == u"beginCaptures") {
            LoadCaptures(item, rule->beginCaptures, language, inRepository, inner);
        } else if (key == u"endCaptures") {
            LoadCaptures(item, rule->endCaptures, language, inRepository, inner);
        } else if (key == u"repository" && rule->repositoryRule) {
            LoadRepository(item, *rule->repositoryRule, language, inner);
        }
    }
    return rule;
}

}  // namespace

std::shared_ptr<Rule> LoadRule(const Tool::PListItem* value, Language& language,
                               bool inRepository) {
    // A rule loaded on its own has no enclosing repository.
    return LoadRuleIn(value, language, inRepository, nullptr);
}

std::shared_ptr<Language> LoadLanguage(const Tool::PListItem* value) {
    const Tool::PListDict* dict = AsDict(value);
    if (!dict) return nullptr;
    auto language = std::make_shared<Language>();
    for (const auto& pair : dict->Pairs()) {
        if (!pair) continue;
        const std::u16string& key = pair->Key();
        const Tool::PListItem* item = pair->Value().get();
        const std::u16string& text = Tool::GetString(item);
        if (key == u"patterns") {
            // The root rule has no expression of its own; its patterns are the top-level ones and
            // are not in a repository.
            language->rootRule = NewOwnedRule(*language, nullptr);
            LoadPatterns(item, language->rootRule->patterns, *language, false, nullptr);
        } else if (key == u"repository") {
            language->repositoryRule = NewOwnedRule(*language, nullptr);
            // Top-level repository entries have no enclosing rule, so their "#key" includes fall
            // back to this repository through FindRepositoryRule.
            LoadRepository(item, *language->repositoryRule, *language, nullptr);
        } else if (key == u"name") {
            language->name = text;
        } else if (key == u"scopeName") {
            language->scopeName = text;
        } else if (key == u"keyEquivalent") {
            language->keyEquivalent = text;
        } else if (key == u"uuid") {
            language->uuid = text;
        } else if (key == u"fileTypes") {
            // Entries that are not strings are skipped.
            if (const Tool::PListArray* array = AsArray(item)) {
                for (const auto& type : array->Items())
                    if (type && type->GetType() == Tool::PListItem::kString)
                        language->fileTypes.push_back(Tool::GetString(type));
            }
        } else if (key == u"foldingStartMarker") {
            language->foldingStartMarker = text;
            // Unlike rule expressions, these are compiled here, once per load.
            language->foldingStartPattern = Compile(text);
        } else if (key == u"foldingStopMarker") {
            language->foldingStopMarker = text;
            language->foldingStopPattern = Compile(text);
        } else if (key == u"firstLineMatch") {
            language->firstLineMatch = text;
            language->firstLinePattern = Compile(text);
        } else if (key == u"comment") {
            language->comment = text;
        }
    }
    return language;
}

std::shared_ptr<Language> LoadLanguageFile(const std::filesystem::path& path) {
    // A file that cannot be read gives null; a root that is not a dictionary gives null through
    // LoadLanguage.
    auto container = Tool::PListLoader().Load(path);
    if (!container) return nullptr;
    return LoadLanguage(Tool::FindRootDict(container).get());
}

}  // namespace Vorlith::Bundle
