/*
 * Checks how grammars are read from JSON-described property lists, how LinkAllGrammars resolves
 * include rules within and across grammars once all of them are added, and how a grammar is chosen
 * by file name or scope name. Each grammar becomes a Language with a root rule and a repository
 * rule, both holding lists of RuleReference; linking points references at the rules an include
 * names or fills the include rule's patterns, setting marks and flags as it goes. The last test
 * loads every fixture grammar found directly in a Syntaxes folder and links them together.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "src/bundle/grammar/GrammarList.h"
#include "src/bundle/grammar/GrammarLoader.h"
#include "tests/bundle/GrammarJson.h"

using namespace Vorlith::Bundle;

namespace {

// Returns null for an empty list, so a failed link shows up as a null comparison.
const Rule* First(const std::vector<RuleReference>& list) {
    return list.empty() ? nullptr : list.front().rule;
}

}  // namespace

// Loading.

TEST(GrammarLoader, ReadsEveryFieldAndRuleKind) {
    // The JSON mixes valid rules with a match that fails to compile, a begin that fails without
    // inner patterns, a bare string and an unknown top-level key, to show what each becomes.
    auto language = LanguageFromJson(R"j({
        "name": "Test", "scopeName": "source.test", "fileTypes": ["tst", "t"],
        "foldingStartMarker": "\\{", "foldingStopMarker": "\\}", "firstLineMatch": "^#!",
        "uuid": "U", "keyEquivalent": "^~T", "comment": "c", "unknown": "ignored",
        "patterns": [
            {"match": "a(b)", "name": "m", "captures": {"1": {"name": "one"}, "01": {"name": "also one"},
                                                      "x": {"name": "not a group"}}},
            {"begin": "\\(", "end": "\\)", "contentName": "inner", "beginCaptures": {"0": {"name": "b"}}},
            {"match": "(", "patterns": [{"match": "z"}]},
            {"begin": "(", "name": "bad begin", "end": "x"},
            "not a dictionary",
            {"include": "#key"}
        ],
        "repository": {"key": {"match": "k", "patterns": [{"match": "nested"}]}, "bad": "string"}
    })j");
    ASSERT_TRUE(language);
    EXPECT_EQ(language->name, u"Test");
    EXPECT_EQ(language->scopeName, u"source.test");
    EXPECT_EQ(language->fileTypes, (std::vector<std::u16string>{u"tst", u"t"}));
    EXPECT_TRUE(language->foldingStartPattern && language->foldingStopPattern &&
                language->firstLinePattern);
    EXPECT_EQ(language->keyEquivalent, u"^~T");

    const auto& patterns = language->rootRule->patterns;
    ASSERT_EQ(patterns.size(), 5u);  // the string is no rule
    const Rule& match = *patterns[0].rule;
    EXPECT_EQ(match.GetKind(), Rule::Kind::Match);
    ASSERT_EQ(match.captures.size(), 2u);  // "1" and "01" are both group 1; "x" is none
    EXPECT_EQ(match.captures[0].group, 1);
    EXPECT_EQ(match.captures[1].group, 1);
    // "01" is read as group 1, so both entries point at group 1 with distinct names.
    EXPECT_EQ(match.captures[1].rule->name, u"also one");

    const Rule& block = *patterns[1].rule;
    EXPECT_EQ(block.GetKind(), Rule::Kind::BeginEnd);
    EXPECT_EQ(block.contentName, u"inner");
    // beginCaptures takes group 0 as the whole begin match.
    EXPECT_EQ(block.beginCaptures.at(0).group, 0);

    // A match that does not compile falls back to its patterns; a begin without them does nothing.
    EXPECT_EQ(patterns[2].rule->GetKind(), Rule::Kind::Group);
    EXPECT_EQ(patterns[3].rule->GetKind(), Rule::Kind::None);

    // Repository rules and their inner rules carry flag 4 and the key.
    ASSERT_EQ(language->repositoryRule->patterns.size(), 1u);
    // The repository holds one rule because the "bad" entry is a string, not a dictionary.
    const Rule& key = *First(language->repositoryRule->patterns);
    EXPECT_EQ(key.repositoryKey, u"key");
    EXPECT_TRUE(key.flags & kRuleInRepository);
    EXPECT_TRUE(First(key.patterns)->flags & kRuleInRepository);
    EXPECT_FALSE(match.flags & kRuleInRepository);

    // A top-level array is not a grammar, so LoadLanguage yields nothing.
    EXPECT_FALSE(LoadLanguage(ToPList(OrderedJson::array()).get()));
}

TEST(GrammarLoader, EndBackReferencesAreDetected) {
    auto language = LanguageFromJson(R"j({"patterns": [
        {"begin": "(['\"])", "end": "\\1"},
        {"begin": "a", "end": "\\\\1"},
        {"begin": "a", "end": "b"}]})j");
    const auto& patterns = language->rootRule->patterns;
    EXPECT_FALSE(patterns[2].rule->endPattern);  // nothing compiles before the rule is used
    // GetKind compiles a rule's patterns, which is why endPattern is only checked after this loop.
    for (const auto& reference : patterns) reference.rule->GetKind();
    EXPECT_TRUE(patterns[0].rule->EndHasBackReferences());
    EXPECT_FALSE(patterns[0].rule->endPattern);  // compiled per begin match
    EXPECT_FALSE(patterns[1].rule->EndHasBackReferences());  // an escaped backslash, then 1
    EXPECT_TRUE(patterns[2].rule->endPattern);
}

// Linking.

TEST(GrammarList, LocalIncludesAndSelf) {
    // Four includes cover a repository key, "$self", "$base" and a key the repository lacks.
    auto language = LanguageFromJson(R"j({"scopeName": "source.a", "patterns": [
        {"include": "#word"}, {"include": "$self"}, {"include": "$base"}, {"include": "#missing"}],
        "repository": {"word": {"match": "\\w+"}}})j");
    GrammarList grammars;
    grammars.Add(language);
    grammars.LinkAllGrammars();
    const auto& patterns = language->rootRule->patterns;
    const Rule* word = First(language->repositoryRule->patterns);
    EXPECT_EQ(patterns[0].rule, word);
    // All three marks show the reference was visited by both passes and redirected straight to the
    // repository rule.
    EXPECT_EQ(patterns[0].marks, kMarkLocalPass | kMarkCrossPass | kMarkRedirected);
    // "$self" puts the root inside its own patterns: a cycle the processor must survive.
    const Rule& self = *patterns[1].rule;
    EXPECT_EQ(self.flags & (kRuleIncludesSelf | kRuleIncludeHandled),
              kRuleIncludesSelf | kRuleIncludeHandled);
    EXPECT_EQ(First(self.patterns), language->rootRule.get());
    EXPECT_TRUE(patterns[2].rule->flags & kRuleIncludesBase);
    // "$base" is only flagged; its patterns stay empty.
    EXPECT_TRUE(patterns[2].rule->patterns.empty());
    EXPECT_EQ(patterns[3].rule->include, u"#missing");  // dropped silently: still the include
}

TEST(GrammarList, CrossGrammarIncludesAndRepositorySearch) {
    // a includes b by scope name; a's "#shared" is found in b's repository.
    auto a = LanguageFromJson(R"j({"scopeName": "source.a", "patterns": [
        {"include": "source.b"}, {"include": "#shared"}, {"include": "source.b#own"},
        {"include": "source.nowhere"}]})j");
    auto b = LanguageFromJson(R"j({"scopeName": "source.b", "patterns": [{"include": "source.a"}],
        "repository": {"shared": {"match": "s"}, "own": {"match": "o"}}})j");
    GrammarList grammars;
    grammars.Add(a);
    grammars.Add(b);
    grammars.LinkAllGrammars();

    // Only includes that resolve to a loaded grammar are recorded; source.nowhere is absent from
    // a's list.
    EXPECT_EQ(a->includedScopes, (std::vector<std::u16string>{u"source.b"}));
    EXPECT_EQ(b->includedScopes, (std::vector<std::u16string>{u"source.a"}));
    const auto& patterns = a->rootRule->patterns;
    EXPECT_EQ(First(patterns[0].rule->patterns), b->rootRule.get());
    EXPECT_EQ(patterns[1].rule->repositoryKey, u"shared");
    EXPECT_EQ(First(patterns[2].rule->patterns)->repositoryKey, u"own");
    EXPECT_TRUE(patterns[3].rule->patterns.empty());
    // An unresolved cross-grammar include is still marked handled, with no patterns.
    EXPECT_TRUE(patterns[3].rule->flags & kRuleIncludeHandled);

    // Grammars including each other: a missing key ends the search instead of looping.
    EXPECT_EQ(grammars.FindRepositoryRule(*a, u"nothing"), nullptr);
    EXPECT_EQ(grammars.FindRepositoryRule(*b, u"shared")->repositoryKey, u"shared");
    // The marks used to stop the mutual a-b search are reset to zero once the search ends.
    EXPECT_EQ(a->searchMark, 0u);
    EXPECT_EQ(b->searchMark, 0u);
}

// Choosing a grammar.

TEST(GrammarList, FindLanguageForFile) {
    // Both grammars claim the "h" extension, so insertion order decides which one a header gets.
    GrammarList grammars;
    grammars.Add(LanguageFromJson(R"j({"scopeName": "source.c", "fileTypes": ["c", "h"]})j"));
    grammars.Add(LanguageFromJson(R"j({"scopeName": "source.c++", "fileTypes": ["cc", "h"]})j"));
    const struct {
        const char16_t* path;
        const char16_t* scope;  // null: no grammar
    } cases[] = {
        {u"main.c", u"source.c"},
        {u"dir.x/include/a.h", u"source.c"},  // the first grammar wins
        {u"b.cc", u"source.c++"},
        {u"MAIN.C", nullptr},  // case-sensitive
        {u"Makefile", nullptr},
        {u"dir.c/Makefile", nullptr},  // a dot in a folder name is no extension
        {u"archive.c.gz", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.path));
        auto language = grammars.FindLanguageForFile(c.path);
        if (!c.scope) {
            EXPECT_FALSE(language);
        } else {
            ASSERT_TRUE(language);
            EXPECT_EQ(language->scopeName, c.scope);
        }
    }
    EXPECT_EQ(grammars.FindLanguageByScope(u"source.c++")->scopeName, u"source.c++");
    // Scope lookup matches the whole scope name, so a prefix finds nothing.
    EXPECT_EQ(grammars.FindLanguageByScope(u"source"), nullptr);
}

TEST(GrammarLoader, LoadsEveryFixtureGrammar) {
    GrammarList grammars;
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(VORLITH_FIXTURES_DIR) / "bundles")) {
        // Only files whose parent folder is named Syntaxes are treated as grammars.
        if (entry.path().parent_path().filename() != "Syntaxes") continue;
        auto language = LoadLanguageFile(entry.path());
        ASSERT_TRUE(language) << entry.path();
        EXPECT_FALSE(language->scopeName.empty()) << entry.path();
        grammars.Add(language);
        ++count;
    }
    // At least ten fixture grammars must be found, so an empty or moved fixture folder fails the
    // test.
    EXPECT_GE(count, 10);
    grammars.LinkAllGrammars();  // cyclic includes among real grammars end
    auto ruby = grammars.FindLanguageForFile(u"x.rb");
    ASSERT_TRUE(ruby);
    EXPECT_EQ(ruby->scopeName, u"source.ruby");
}
