/*
 * Tests grammar and preference lookup over loaded bundles. They cover include rules linking
 * grammars across bundles, choosing a grammar by file extension, filing grammars in the scope
 * database, and the order in which FindPreferenceItem, FindPreferenceArrayItem, CollectPairsItems
 * and CollectShellVariables consult preferences. The fixture catalogue is loaded once and shared
 * by the tests that only read it. The preference tests write their own tmPreferences files into a
 * temporary shipped folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "src/bundle/BundleCatalogue.h"
#include "src/bundle/PreferenceLookup.h"
#include "tests/TempFolder.h"
#include "tests/bundle/BundleTestSupport.h"
#include "veraz/Utf.h"

using namespace Vorlith::Bundle;
namespace fs = std::filesystem;

namespace {

const BundleCatalogue& FixtureCatalogue() {
    // The catalogue is allocated on first use and never freed, so every test after the first
    // reuses it and no destructor runs at exit.
    static const BundleCatalogue* catalogue = [] {
        auto* loaded = new BundleCatalogue(FixtureBundles(), "");
        loaded->LoadAllBundles();
        return loaded;
    }();
    return *catalogue;
}

// Whether some rule of `from` includes `target` by name and now leads to its root rule.
bool IncludeLinked(const Language& from, const Language& target, const std::u16string& name) {
    // A rule counts as linked only if its include text equals the name and one of its resolved
    // pattern references points at the target's root rule itself.
    for (const auto& rule : from.ownedRules) {
        if (rule->include != name) continue;
        for (const RuleReference& reference : rule->patterns)
            if (reference.rule == target.rootRule.get()) return true;
    }
    return false;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    WriteAll(file, bytes);
}

// An empty scope leaves out the scope key entirely, so the preference ends up with an empty
// selector.
std::string PreferenceText(const std::string& scope, const std::string& settings) {
    return PListText((scope.empty() ? "" : "<key>scope</key><string>" + scope + "</string>") +
                     "<key>settings</key><dict>" + settings + "</dict>");
}

std::string IndentSetting(const std::string& value) {
    return "<key>increaseIndentPattern</key><string>" + value + "</string>";
}

}  // namespace

TEST(CatalogueGrammars, IncludesResolveAcrossBundlesWhereTheTargetExists) {
    const BundleCatalogue& catalogue = FixtureCatalogue();
    struct Case {
        std::u16string from, target;
    };
    // In each pair, the first grammar includes the second by scope name, and the two may come from
    // different fixture bundles.
    const Case cases[] = {
        {u"source.c++", u"source.c"},           {u"source.c", u"source.c.platform"},
        {u"text.html.basic", u"source.js"},     {u"source.ruby", u"text.html.basic"},
        {u"source.ruby", u"source.c"},          {u"text.html.erb", u"source.ruby"},
        {u"text.html.markdown", u"text.html.basic"}, {u"source.js", u"source.js.regexp"},
        {u"source.python", u"source.regexp.python"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.from + u" -> " + c.target));
        const auto from = catalogue.FindLanguageByScope(c.from);
        const auto target = catalogue.FindLanguageByScope(c.target);
        ASSERT_TRUE(from && target);
        EXPECT_TRUE(IncludeLinked(*from, *target, c.target));
        // The include must also be recorded in the including grammar's list of included scopes.
        EXPECT_NE(std::find(from->includedScopes.begin(), from->includedScopes.end(), c.target),
                  from->includedScopes.end());
    }
    // A repository key of a grammar included by scope: "scope#key".
    const auto derivative = catalogue.FindLanguageByScope(u"text.html.derivative");
    bool keyed = false;
    for (const auto& rule : derivative->ownedRules)
        if (rule->include == u"text.html.basic#attribute") keyed = !rule->patterns.empty();
    EXPECT_TRUE(keyed);
    // Targets no bundle provides stay unresolved, silently.
    const auto python = catalogue.FindLanguageByScope(u"source.python");
    // No fixture bundle provides source.sql, so its include stays without patterns and nothing
    // fails.
    for (const auto& rule : python->ownedRules) {
        if (rule->include == u"source.sql") {
            EXPECT_TRUE(rule->patterns.empty());
        }
    }
}

TEST(CatalogueGrammars, ChosenByExtensionAndFiledByScope) {
    const BundleCatalogue& catalogue = FixtureCatalogue();
    struct Case {
        std::u16string file, scope;  // empty scope: no grammar
    };
    // Matching is by extension with case respected: "Main.RB" finds nothing, "Makefile" has no
    // extension, and the .rb in a folder name does not count.
    const Case cases[] = {
        {u"/src/main.rb", u"source.ruby"}, {u"lib/x.cpp", u"source.c++"},
        {u"a.c", u"source.c"},             {u"page.html", u"text.html.basic"},
        {u"Main.RB", u""},                 {u"Makefile", u""},
        {u"dir.rb/README", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veraz::Utf16ToUtf8(c.file));
        const auto language = catalogue.FindLanguageForFile(c.file);
        EXPECT_EQ(language ? language->scopeName : u"", c.scope);
    }
    // Grammars are filed under their scope's first component; the later one of a key wins.
    const ScopeDBItem* text = catalogue.ScopeDatabase().Find(u"text");
    ASSERT_TRUE(text && text->Grammar());
    EXPECT_EQ(text->Grammar()->scopeName.substr(0, 5), u"text.");
    EXPECT_FALSE(catalogue.FindLanguageByScope(u"source.sql"));
}

TEST(CataloguePreferences, LookUpOrderThroughTheScopeDatabase) {
    TempFolder shipped;
    const fs::path prefs = shipped / "X.tmbundle/Preferences";
    WriteFile(prefs / "ruby1.tmPreferences", PreferenceText("source.ruby", IndentSetting("r1")));
    WriteFile(prefs / "ruby2.tmPreferences", PreferenceText("source.ruby", IndentSetting("r2")));
    WriteFile(prefs / "class.tmPreferences",
              PreferenceText("meta.class", IndentSetting("class") +
                                               "<key>completions</key><array><string>c</string></array>"));
    WriteFile(prefs / "any.tmPreferences",
              PreferenceText("", IndentSetting("any") +
                                     "<key>completions</key><array><string>a</string></array>"));
    BundleCatalogue catalogue(shipped.Path(), "");
    ASSERT_TRUE(catalogue.LoadAllBundles());
    const ScopeDB& db = catalogue.ScopeDatabase();
    const auto value = [&](std::u16string_view path) {
        const auto item = FindPreferenceItem(db, u"increaseIndentPattern", path);
        return item ? veraz::Utf16ToUtf8(item->value) : std::string("(none)");
    };

    // Of two preferences for the same scope, the one loaded first answers.
    std::string first;
    // Which of ruby1 and ruby2 loads first is not fixed, so the expected value is taken from the
    // first preference in the bundle's list whose value starts with 'r'.
    for (const auto& preference : catalogue.Bundles()[0]->preferences)
        if (first.empty() && !preference->items.empty() && preference->items[0]->value[0] == u'r')
            first = veraz::Utf16ToUtf8(preference->items[0]->value);
    EXPECT_EQ(value(u"source.ruby"), first);
    // Nodes are asked from the outermost name inwards, so source.ruby's
    // preferences answer before the more specific meta.class.
    EXPECT_EQ(value(u"source.ruby meta.class"), first);
    // With text.plain outermost, nothing matches until meta.class, so the class preference
    // answers.
    EXPECT_EQ(value(u"text.plain meta.class"), "class");
    // Empty selectors answer last, for any path.
    EXPECT_EQ(value(u"text.plain"), "any");
    // An empty path still gets the empty-selector preference.
    EXPECT_EQ(value(u""), "any");
    const auto completions = FindPreferenceArrayItem(db, u"completions", u"source.ruby meta.class");
    ASSERT_TRUE(completions);
    EXPECT_EQ(completions->values, std::vector<std::u16string>{u"c"});
    EXPECT_FALSE(FindPreferenceItem(db, u"decreaseIndentPattern", u"source.ruby"));
    // An increaseIndentPattern value is also kept as a compiled pattern.
    EXPECT_TRUE(FindPreferenceItem(db, u"increaseIndentPattern", u"source.ruby")->pattern);
}

TEST(CataloguePreferences, ShellVariablesAndAScopeAfterSettings) {
    TempFolder shipped;
    const fs::path prefs = shipped / "X.tmbundle/Preferences";
    const auto variable = [](const std::string& name, const std::string& value) {
        return "<dict><key>name</key><string>" + name + "</string>" +
               (value.empty() ? "" : "<key>value</key><string>" + value + "</string>") + "</dict>";
    };
    // The three shell-variable preferences sit under source.ruby, text.html and an empty selector,
    // so a path reaches only some of them.
    WriteFile(prefs / "ruby.tmPreferences",
              PreferenceText("source.ruby", "<key>shellVariables</key><array>" +
                                                variable("TM_A", "ruby") + "</array>"));
    WriteFile(prefs / "html.tmPreferences",
              PreferenceText("text.html", "<key>shellVariables</key><array>" +
                                              variable("TM_C", "html") + "</array>"));
    // The variable has no value key, so its value collects as an empty string.
    WriteFile(prefs / "global.tmPreferences",
              PreferenceText("", "<key>shellVariables</key><array>" + variable("TM_B", "") +
                                     "</array>"));
    // The settings keep the empty selector they copied, but are filed under
    // the key of the scope that follows them.
    WriteFile(prefs / "late.tmPreferences",
              PListText("<key>settings</key><dict><key>completions</key><array>"
                        "<string>late</string></array></dict>"
                        "<key>scope</key><string>text.html</string>"));
    BundleCatalogue catalogue(shipped.Path(), "");
    ASSERT_TRUE(catalogue.LoadAllBundles());
    const ScopeDB& db = catalogue.ScopeDatabase();

    // Every shellVariables item is counted regardless of scope, one per file: ruby, html and
    // global.
    EXPECT_EQ(CollectPairsItems(db, u"shellVariables").size(), 3u);
    const std::vector<PreferencePairsItem::Pair> expected = {{u"TM_A", u"ruby"}, {u"TM_B", u""}};
    // A path under source.ruby collects ruby's TM_A and the global TM_B, in that order, but not
    // html's TM_C.
    EXPECT_EQ(CollectShellVariables(db, u"source.ruby string"), expected);

    // The late settings are found through text.html.basic and not through source.ruby, which shows
    // they were filed under text.html despite carrying an empty scope.
    const auto late = FindPreferenceArrayItem(db, u"completions", u"text.html.basic");
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->scope.empty());
    EXPECT_FALSE(FindPreferenceArrayItem(db, u"completions", u"source.ruby"));
}
