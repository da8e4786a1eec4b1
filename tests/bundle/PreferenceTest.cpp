/*
 * Checks LoadPreference, which sorts a preference's settings by shape into text items, array items
 * and pair lists. Text items for pattern keys also get a compiled pattern, and every item is
 * tagged with the scope selector in effect when it was read. GetItem, GetArrayItem and
 * GetPairsItem search these lists by exact key and selector match. CollectShellVariables gathers
 * shellVariables from several items for one scope path. The tests cover each shape, wrongly shaped
 * values, the order of scope and settings keys, and lookups across fixture and inline preferences.
 */
#include <gtest/gtest.h>

#include "libkel_onig/Pattern.h"
#include "src/bundle/Preference.h"
#include "tests/bundle/BundleTestSupport.h"

using namespace Vorlith::Bundle;
using Vorlith::Tool::ToString;
using Pair = PreferencePairsItem::Pair;

// Settings of every shape, plus foldingStartMarker, which a preference does not keep.
TEST(LoadPreference, EveryKindOfSetting) {
    const auto preference = LoadPreference(*ParseDict(R"(
        <key>name</key><string>Ruby settings</string>
        <key>uuid</key><string>U-1</string>
        <key>scope</key><string>source.ruby</string>
        <key>settings</key><dict>
            <key>increaseIndentPattern</key><string>^\s*(class|def)\b</string>
            <key>decreaseIndentPattern</key><string>^\s*end\b</string>
            <key>indentNextLinePattern</key><string></string>
            <key>unIndentedLinePattern</key><string>(unclosed</string>
            <key>showInSymbolList</key><integer>1</integer>
            <key>disableDefaultCompletion</key><true/>
            <key>symbolTransformation</key><string>s/^\s*//</string>
            <key>completionCommand</key><string>ls</string>
            <key>completions</key><array><string>alpha</string><string>beta</string></array>
            <key>shellVariables</key><array>
                <dict><key>name</key><string>TM_COMMENT_START</string>
                      <key>value</key><string># </string></dict>
                <dict><key>name</key><string>TM_NO_VALUE</string></dict>
            </array>
            <key>smartTypingPairs</key><array>
                <array><string>(</string><string>)</string></array>
                <array><string>"</string><string>"</string></array>
            </array>
            <key>highlightPairs</key><array><array><string>[</string><string>]</string></array></array>
            <key>foldingStartMarker</key><string>ignored</string>
        </dict>)"));
    EXPECT_EQ(preference->name, u"Ruby settings");
    EXPECT_EQ(preference->uuid, u"U-1");
    EXPECT_EQ(ToString(preference->scope), u"source.ruby");

    // Eight text items in file order: the four patterns, showInSymbolList,
    // disableDefaultCompletion, symbolTransformation and completionCommand; the list and pair
    // settings go elsewhere and foldingStartMarker is dropped.
    ASSERT_EQ(preference->items.size(), 8u);
    struct Expected {
        std::u16string key;
        std::u16string value;
        bool compiled;
    };
    // Only the two indent patterns that compile get a pattern; the integer 1 reads as its text,
    // and showInSymbolList and symbolTransformation stay as text without compiling.
    const Expected expected[] = {
        {u"increaseIndentPattern", u"^\\s*(class|def)\\b", true},
        {u"decreaseIndentPattern", u"^\\s*end\\b", true},
        {u"indentNextLinePattern", u"", false},           // empty text: nothing to compile
        {u"unIndentedLinePattern", u"(unclosed", false},  // kept, though it does not compile
        {u"showInSymbolList", u"1", false},
        {u"disableDefaultCompletion", u"", false},  // a boolean reads as empty text
        {u"symbolTransformation", u"s/^\\s*//", false},
        {u"completionCommand", u"ls", false},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto& item = *preference->items[i];
        EXPECT_EQ(item.key, expected[i].key);
        EXPECT_EQ(item.value, expected[i].value);
        // Whether a pattern compiled is seen only through pattern being set.
        EXPECT_EQ(item.pattern != nullptr, expected[i].compiled);
        // Every item carries the preference scope, because scope came before settings.
        EXPECT_EQ(ToString(item.scope), u"source.ruby");
    }
    // The compiled pattern keeps its source text unchanged.
    EXPECT_EQ(preference->items[0]->pattern->Source(), u"^\\s*(class|def)\\b");

    ASSERT_EQ(preference->arrayItems.size(), 1u);
    EXPECT_EQ(preference->arrayItems[0]->values, (std::vector<std::u16string>{u"alpha", u"beta"}));

    // Three pair lists in file order: shellVariables, smartTypingPairs and highlightPairs.
    ASSERT_EQ(preference->pairsItems.size(), 3u);
    EXPECT_EQ(preference->pairsItems[0]->key, u"shellVariables");
    // A variable without "value" is set to the empty string.
    EXPECT_EQ(preference->pairsItems[0]->pairs,
              (std::vector<Pair>{{u"TM_COMMENT_START", u"# "}, {u"TM_NO_VALUE", u""}}));
    // Each two-element array gives one pair, the first string as opening text and the second as
    // closing text.
    EXPECT_EQ(preference->pairsItems[1]->pairs, (std::vector<Pair>{{u"(", u")"}, {u"\"", u"\""}}));
    EXPECT_EQ(preference->pairsItems[2]->key, u"highlightPairs");
}

TEST(LoadPreference, WrongShapesGiveNoSetting) {
    // Each setting here has a shape its key does not accept.
    const auto preference = LoadPreference(*ParseDict(R"(
        <key>settings</key><dict>
            <key>completions</key><string>not a list</string>
            <key>shellVariables</key><dict><key>name</key><string>X</string></dict>
            <key>increaseIndentPattern</key><array><string>x</string></array>
            <key>smartTypingPairs</key><array><string>(</string><array><string>{</string></array></array>
        </dict>)"));
    // A string for completions, a dict for shellVariables and an array for a pattern all give no
    // item.
    EXPECT_TRUE(preference->items.empty());
    EXPECT_TRUE(preference->arrayItems.empty());
    ASSERT_EQ(preference->pairsItems.size(), 1u);
    // Elements of the wrong shape are skipped; a one-string pair has an empty closing half.
    EXPECT_EQ(preference->pairsItems[0]->pairs, (std::vector<Pair>{{u"{", u""}}));

    // With no scope and no settings, the selector is empty and all three lists are empty.
    const auto empty = LoadPreference(*ParseDict("<key>name</key><string>n</string>"));
    EXPECT_TRUE(empty->scope.empty());
    EXPECT_TRUE(empty->items.empty() && empty->arrayItems.empty() && empty->pairsItems.empty());
}

// Keys are read in file order, so a scope after settings sets the preference scope but not the
// items already read.
TEST(LoadPreference, ScopeAfterSettingsDoesNotReachTheSettings) {
    const auto preference = LoadPreference(*ParseDict(R"(
        <key>settings</key><dict><key>completionCommand</key><string>ls</string></dict>
        <key>scope</key><string>source.ruby</string>)"));
    EXPECT_EQ(ToString(preference->scope), u"source.ruby");
    ASSERT_EQ(preference->items.size(), 1u);
    // The item's selector stays empty.
    EXPECT_TRUE(preference->items[0]->scope.empty());
    // The setting's own empty selector matches every path.
    EXPECT_TRUE(preference->GetItem(u"completionCommand", u"source.python"));
}

// The second scope key replaces the first for the settings that follow it.
TEST(Preference, GettersTestKeyAndSelectorInFileOrder) {
    // Each setting keeps the selector that stood when it was read.
    const auto preference = LoadPreference(*ParseDict(R"(
        <key>scope</key><string>source.ruby string</string>
        <key>settings</key><dict>
            <key>completionCommand</key><string>in strings</string>
            <key>completions</key><array><string>a</string></array>
            <key>highlightPairs</key><array><array><string>(</string><string>)</string></array></array>
        </dict>
        <key>scope</key><string>source.ruby</string>
        <key>settings</key><dict>
            <key>completionCommand</key><string>anywhere in ruby</string>
        </dict>)"));
    // Returns the found value or a marker, so each expectation compares one string.
    const auto item = [&](std::u16string_view path) {
        auto found = preference->GetItem(u"completionCommand", path);
        return found ? found->value : u"(none)";
    };
    // The first item's selector, source.ruby string, matches here, and that item comes first in
    // file order.
    EXPECT_EQ(item(u"source.ruby string.quoted"), u"in strings");
    // Only the later item's source.ruby matches a comment path.
    EXPECT_EQ(item(u"source.ruby comment"), u"anywhere in ruby");
    // Neither selector matches a Python path.
    EXPECT_EQ(item(u"source.python"), u"(none)");
    EXPECT_FALSE(preference->GetItem(u"CompletionCommand", u"source.ruby"));  // exact key

    // Array and pairs items keep the string-only selector too, so the bare source.ruby path finds
    // neither.
    EXPECT_TRUE(preference->GetArrayItem(u"completions", u"source.ruby string"));
    EXPECT_FALSE(preference->GetArrayItem(u"completions", u"source.ruby"));
    EXPECT_TRUE(preference->GetPairsItem(u"highlightPairs", u"source.ruby string"));
    // A key with no items gives nothing, even where the scope matches.
    EXPECT_FALSE(preference->GetPairsItem(u"smartTypingPairs", u"source.ruby string"));
}

TEST(Preference, ShellVariablesOfEveryMatchingItemInOrder) {
    // The Ruby fixture's comment preference supplies the first shellVariables.
    const auto ruby = LoadDict(FixtureBundles() / "Ruby.tmbundle/Preferences/Comments.plist");
    ASSERT_TRUE(ruby);
    const auto other = LoadPreference(*ParseDict(R"(
        <key>scope</key><string>source.ruby comment</string>
        <key>settings</key><dict><key>shellVariables</key><array>
            <dict><key>name</key><string>TM_COMMENT_START</string><key>value</key><string>## </string></dict>
        </array></dict>)"));
    // The lists are joined in order, fixture items first, so the inline comment item comes last.
    std::vector<std::shared_ptr<PreferencePairsItem>> items = LoadPreference(*ruby)->pairsItems;
    items.insert(items.end(), other->pairsItems.begin(), other->pairsItems.end());

    // In plain code only the fixture variables match, giving three pairs that start with the two
    // comment starts.
    const auto inCode = CollectShellVariables(items, u"source.ruby");
    ASSERT_EQ(inCode.size(), 3u);
    EXPECT_EQ(inCode[0], (Pair{u"TM_COMMENT_START", u"# "}));
    EXPECT_EQ(inCode[1], (Pair{u"TM_COMMENT_START_2", u"=begin\n"}));

    // Inside a comment the inline item also matches; both TM_COMMENT_START pairs stay in the
    // result, giving four, with the inline one last.
    const auto inComment = CollectShellVariables(items, u"source.ruby comment.line");
    ASSERT_EQ(inComment.size(), 4u);
    EXPECT_EQ(inComment.back(), (Pair{u"TM_COMMENT_START", u"## "}));  // the later one wins
    // No item matches a Python path, so the result is empty.
    EXPECT_TRUE(CollectShellVariables(items, u"source.python").empty());
}
