/*
 * Exercises ScopeDB, which files preference settings, snippets and grammars under the first name
 * component of each alternative of their selectors, with an empty selector going to a global item.
 * The lookup side is checked too: Candidates lists the filed items for a scope path from the
 * outermost name in, each key once, then the global item; FindSetting walks that order, while
 * CollectSnippets runs inner names first. Small setting and snippet types carry a value or name,
 * and the helpers join results into one space-separated string so each case compares a single
 * string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/bundle/ScopeDB.h"
#include "src/bundle/grammar/Language.h"
#include "veraz/Utf.h"

using namespace Vorlith::Bundle;
using Vorlith::Tool::ParseSelector;
using Vorlith::Tool::ScopeSelector;

namespace {

// The least a preference setting needs: its key, the selector copied from its
// preference, and a value that tells the settings apart.
class TestSetting : public IScopeDBSetting {
public:
    // The selector is parsed here from the same text the filing call parses, so the setting can be
    // matched against a path independently of where it is filed.
    TestSetting(std::u16string scope, std::u16string key, std::string value)
        : m_scope(ParseSelector(scope)), m_key(std::move(key)), value(std::move(value)) {}
    const ScopeSelector& Scope() const override { return m_scope; }
    const std::u16string& KeyName() const override { return m_key; }

private:
    ScopeSelector m_scope;
    std::u16string m_key;

public:
    // Public so Value can read it back after a static_cast from the interface.
    std::string value;
};

// The trigger defaults to "t", which is the only trigger the CollectSnippets test's filter
// accepts; a snippet given another trigger is dropped unless the filter is null.
class TestSnippet : public IScopeDBSnippet {
public:
    TestSnippet(std::u16string scope, std::string name, std::u16string trigger = u"t")
        : m_scope(ParseSelector(scope)), name(std::move(name)), trigger(std::move(trigger)) {}
    const ScopeSelector& Scope() const override { return m_scope; }

private:
    ScopeSelector m_scope;

public:
    std::string name;
    std::u16string trigger;
};

// A preference file: its selector and one string setting per key, each copying the selector.
void InsertPreference(ScopeDB& db, std::u16string scope, std::u16string key, std::string value,
                      PreferenceSettingKind kind = PreferenceSettingKind::kString) {
    // The first argument decides where the setting is filed; the setting keeps its own selector,
    // which is what FindSetting matches against the path.
    db.InsertSetting(kind, ParseSelector(scope),
                     std::make_shared<TestSetting>(scope, std::move(key), std::move(value)));
}

std::string Keys(const std::vector<const ScopeDBItem*>& nodes) {
    std::string keys;
    for (const ScopeDBItem* node : nodes) {
        if (!keys.empty()) keys += ' ';
        // The global item has an empty key, so it is printed as "(global)" to keep it visible in
        // the joined string.
        keys += node->Key().empty() ? "(global)" : veraz::Utf16ToUtf8(node->Key());
    }
    return keys;
}

std::string Value(const std::shared_ptr<const IScopeDBSetting>& setting) {
    // A null result means no node answered; every setting inserted by these tests is a
    // TestSetting, so the cast holds.
    return setting ? static_cast<const TestSetting&>(*setting).value : "(none)";
}

std::string Names(const std::vector<std::shared_ptr<const IScopeDBSnippet>>& snippets) {
    std::string names;
    for (const auto& snippet : snippets) {
        if (!names.empty()) names += ' ';
        names += static_cast<const TestSnippet&>(*snippet).name;
    }
    return names;
}

}  // namespace

// Only first components are filed: "text.html, source.x" gives text and source, the grouped
// "(string | comment)" gives string alone, and a selector with only an exclusion has no name to
// file under.
TEST(ScopeDB, FilesItemsUnderTheFirstComponentOfEachAlternative) {
    ScopeDB db;
    InsertPreference(db, u"text.html, source.x", u"k", "a");
    InsertPreference(db, u"(string | comment) constant", u"k", "b");
    InsertPreference(db, u"meta.a, meta.b", u"k", "c");  // one key, filed once
    InsertPreference(db, u"", u"k", "d");
    InsertPreference(db, u"- excluded", u"k", "e");  // no name: filed nowhere

    std::vector<std::string> keys;
    for (const auto& node : db.Items()) keys.push_back(veraz::Utf16ToUtf8(node->Key()));
    // Items come back ordered by key, not by insertion.
    EXPECT_EQ(keys, (std::vector<std::string>{"meta", "source", "string", "text"}));
    EXPECT_EQ(db.Find(u"comment"), nullptr);
    ASSERT_TRUE(db.Find(u"meta"));
    EXPECT_EQ(db.Find(u"meta")->Preference()->Settings(PreferenceSettingKind::kString).size(), 1u);
    ASSERT_TRUE(db.Global().Preference());
    EXPECT_EQ(db.Global().Preference()->Settings(PreferenceSettingKind::kString).size(), 1u);
    // A setting filed as a string leaves the same preference's list settings empty.
    EXPECT_FALSE(db.Find(u"text")->Preference()->Settings(PreferenceSettingKind::kList).size());

    // Clear empties both the keyed items and the global item's preference.
    db.Clear();
    EXPECT_TRUE(db.Items().empty());
    EXPECT_FALSE(db.Global().Preference());
}

// Candidates follows the path left to right, skipping names with no node and trailing the global
// item even for an empty path.
TEST(ScopeDB, CandidatesRunOutwardsInThenGlobal) {
    ScopeDB db;
    InsertPreference(db, u"source.x, string", u"k", "a");
    InsertPreference(db, u"", u"k", "b");
    InsertPreference(db, u"meta.function", u"k", "c");
    struct Case {
        std::u16string path;
        std::string keys;
    };
    const Case cases[] = {
        {u"source.x string.quoted", "source string (global)"},
        {u"string.quoted source.x", "string source (global)"},
        {u"source.x unknown.y string", "source string (global)"},
        // A key met again further in is not asked twice.
        {u"source.x meta.function meta.block string", "source meta string (global)"},
        {u"", "(global)"},
        {u"  source.x  ", "source (global)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.path));
        EXPECT_EQ(Keys(db.Candidates(c.path)), c.keys);
    }
}

// Same-node settings answer in insertion order, so "first" beats "second" for source.ruby.
TEST(ScopeDB, FindSettingTakesTheFirstAnswerInCandidateOrder) {
    ScopeDB db;
    InsertPreference(db, u"source.ruby", u"increaseIndentPattern", "first");
    InsertPreference(db, u"source.ruby", u"increaseIndentPattern", "second");
    InsertPreference(db, u"meta.x", u"increaseIndentPattern", "inner");
    InsertPreference(db, u"string", u"increaseIndentPattern", "string");
    InsertPreference(db, u"", u"increaseIndentPattern", "global");
    InsertPreference(db, u"source.ruby", u"completions", "list", PreferenceSettingKind::kList);
    // The setting kept an empty selector (its file had "scope" after "settings"),
    // but it is filed under the preference's keys.
    db.InsertSetting(PreferenceSettingKind::kString, ParseSelector(u"source.python"),
                     std::make_shared<TestSetting>(u"", u"shown", "python"));

    using Kind = PreferenceSettingKind;
    struct Case {
        Kind kind;
        std::u16string key;
        std::u16string path;
        std::string value;
    };
    const Case cases[] = {
        {Kind::kString, u"increaseIndentPattern", u"source.ruby", "first"},
        // The outer name's node answers before the inner one's.
        {Kind::kString, u"increaseIndentPattern", u"source.ruby meta.x", "first"},
        {Kind::kString, u"increaseIndentPattern", u"meta.x", "inner"},
        // A node whose settings do not match the path lets the next one answer.
        {Kind::kString, u"increaseIndentPattern", u"source.rust string.quoted", "string"},
        {Kind::kString, u"increaseIndentPattern", u"text.plain", "global"},
        {Kind::kString, u"completions", u"source.ruby", "(none)"},  // another kind's list
        {Kind::kList, u"completions", u"source.ruby", "list"},
        {Kind::kPairs, u"completions", u"source.ruby", "(none)"},
        {Kind::kString, u"shown", u"source.python", "python"},
        {Kind::kString, u"shown", u"text.plain", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.key + u" at " + c.path));
        // Value turns a null result into "(none)", the expectation for kind mismatches and
        // unreached keys.
        EXPECT_EQ(Value(db.FindSetting(c.kind, c.key, c.path)), c.value);
    }
}

// C is filed under both source and string yet appears once in each result.
TEST(ScopeDB, CollectSnippetsRunsInsideOutThenGlobal) {
    ScopeDB db;
    db.InsertSnippet(std::make_shared<TestSnippet>(u"source.x", "A"));
    db.InsertSnippet(std::make_shared<TestSnippet>(u"string", "B"));
    db.InsertSnippet(std::make_shared<TestSnippet>(u"source.x, string", "C"));
    db.InsertSnippet(std::make_shared<TestSnippet>(u"", "D"));
    // E sits in the source node but its selector does not match source.x, so it is never
    // collected.
    db.InsertSnippet(std::make_shared<TestSnippet>(u"source.y", "E"));  // node source, no match
    db.InsertSnippet(std::make_shared<TestSnippet>(u"string", "F", u"other"));
    db.InsertSnippet(std::make_shared<TestSnippet>(u"meta.a", "G"));

    const auto trigger = [](const IScopeDBSnippet& s) {
        return static_cast<const TestSnippet&>(s).trigger == u"t";
    };
    EXPECT_EQ(Names(db.CollectSnippets(u"source.x string.quoted", trigger)), "B C A D");
    // A null filter keeps F, whose trigger the lambda would reject.
    EXPECT_EQ(Names(db.CollectSnippets(u"source.x string.quoted", nullptr)), "B C F A D");
    // Each node once, at its innermost name.
    EXPECT_EQ(Names(db.CollectSnippets(u"meta.a source.x meta.b", trigger)), "G A C D");
    // An empty path reaches only the global item, giving D alone.
    EXPECT_EQ(Names(db.CollectSnippets(u"", trigger)), "D");
}

// Grammars are filed by the first component of scopeName; a grammar with an empty scopeName
// becomes the global item's grammar.
TEST(ScopeDB, ALaterGrammarOfAKeyReplacesTheEarlierOne) {
    ScopeDB db;
    auto c = std::make_shared<Language>();
    c->scopeName = u"source.c";
    auto cpp = std::make_shared<Language>();
    cpp->scopeName = u"source.c++";
    auto plain = std::make_shared<Language>();
    db.InsertGrammar(c);
    EXPECT_EQ(db.Find(u"source")->Grammar(), c);
    db.InsertGrammar(cpp);
    db.InsertGrammar(plain);
    // source.c++ replaces source.c in the single source node, so Items still holds one entry.
    EXPECT_EQ(db.Find(u"source")->Grammar(), cpp);
    EXPECT_EQ(db.Global().Grammar(), plain);
    EXPECT_EQ(db.Items().size(), 1u);
}
