#pragma once

#include <filesystem>
#include <memory>

#include "src/bundle/grammar/Language.h"
#include "src/tool/plist/PListItem.h"

// Turning grammar property lists into rules.
//
//   auto language = Vorlith::Bundle::LoadLanguageFile("Ruby.plist");
//   if (!language) { /* not a grammar */ }
//
// Values of the wrong kind are skipped and the rest still loads. A rule's
// expressions are compiled on its first use (Rule::GetKind); those that do not
// compile leave their pattern null (a begin that fails is written to the error
// log as "Error: <name> : <begin>" when that channel is on). The folding
// markers and firstLineMatch are compiled at load.
namespace Vorlith::Bundle {

// Null unless `value` is a dictionary.
std::shared_ptr<Language> LoadLanguage(const Tool::PListItem* value);

// A new rule registered in `language`'s owned rules, or null unless `value`
// is a dictionary. Rules loaded with `inRepository` get kRuleInRepository.
std::shared_ptr<Rule> LoadRule(const Tool::PListItem* value, Language& language,
                               bool inRepository);

// Reads the property list at `path`; null when it cannot be read or holds no grammar.
std::shared_ptr<Language> LoadLanguageFile(const std::filesystem::path& path);

}  // namespace Vorlith::Bundle
