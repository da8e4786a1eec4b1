#include <gtest/gtest.h>

#include "src/bundle/BundleLint.h"
#include "tests/TempFolder.h"
#include "tests/bundle/BundleTestSupport.h"
#include "veraz/Utf.h"

using namespace Vorlith::Bundle;
namespace fs = std::filesystem;
using Kind = LintProblem::Kind;

TEST(LintBundles, FindsEachKindOfProblem) {
    TempFolder root;
    const fs::path bundle = root / "Tools.tmbundle";
    fs::create_directories(bundle / "Commands");
    fs::create_directories(bundle / "Preferences");
    fs::create_directories(bundle / "Snippets");
    fs::create_directories(bundle / "Syntaxes");
    WriteAll(bundle / "Syntaxes/g.tmLanguage", PListText(R"(
        <key>foldingStartMarker</key><string>\{\s*$</string>
        <key>patterns</key><array>
            <dict><key>match</key><string>def</string></dict>
            <dict><key>begin</key><string>(["'])</string><key>end</key><string></string>
                  <key>patterns</key><array><dict><key>match</key><string>[a-</string></dict></array>
            </dict>
        </array>)"));
    WriteAll(bundle / "info.plist", "not a plist");
    WriteAll(bundle / "Commands/a.tmCommand",
             PListText(
                 "<key>keyEquivalent</key><string>^0</string><key>uuid</key><string>U-1</string>"));
    WriteAll(bundle / "Commands/b.tmCommand",
             PListText(
                 "<key>keyEquivalent</key><string>@b</string><key>uuid</key><string>U-1</string>"));
    WriteAll(bundle / "Commands/c.tmCommand",
             PListText("<key>keyEquivalent</key><string></string>"));  // no key: fine
    WriteAll(bundle / "Commands/notes.txt", "ignored: not an item file name");
    WriteAll(bundle / "Snippets/empty.tmSnippet", "");
    WriteAll(bundle / "Preferences/p.tmPreferences", PListText(R"(
        <key>settings</key><dict>
            <key>increaseIndentPattern</key><string>(open</string>
            <key>decreaseIndentPattern</key><string>^\s*end</string>
            <key>showInSymbolList</key><string>(not a pattern</string>
        </dict>)"));

    const auto problems = LintBundles({bundle});
    struct Expected {
        Kind kind;
        std::string file;
        std::u16string key;
        std::u16string text;
    };
    const Expected expected[] = {
        {Kind::kNotPropertyList, "info.plist", u"", u""},
        {Kind::kExpressionNotCompiling, "Syntaxes/g.tmLanguage", u"match", u"[a-"},
        {Kind::kExpressionNotCompiling, "Preferences/p.tmPreferences", u"increaseIndentPattern",
         u"(open"},
        {Kind::kInvalidKeyEquivalent, "Commands/a.tmCommand", u"", u"^0"},
        {Kind::kDuplicateUUID, "Commands/b.tmCommand", u"", u"U-1"},
        {Kind::kNotPropertyList, "Snippets/empty.tmSnippet", u"", u""},
    };
    // In a stable order: info.plist, then grammars, preferences, commands and
    // snippets, each folder's files by name.
    ASSERT_EQ(problems.size(), std::size(expected));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(problems[i].kind, expected[i].kind);
        EXPECT_EQ(problems[i].file, bundle / expected[i].file);
        EXPECT_EQ(problems[i].key, expected[i].key);
        EXPECT_EQ(problems[i].text, expected[i].text);
    }
    const auto duplicate = std::find_if(problems.begin(), problems.end(), [](const auto& p) {
        return p.kind == Kind::kDuplicateUUID;
    });
    EXPECT_EQ(duplicate->otherFile, bundle / "Commands/a.tmCommand");
}

TEST(LintBundles, FixtureBundlesHoldOnlyUnusableKeyEquivalents) {
    // The real bundles carry a raw control character and a function-key
    // character, which name no key here; nothing else is wrong with them.
    const auto problems = LintBundles({FixtureBundles()});
    ASSERT_FALSE(problems.empty());
    for (const auto& problem : problems) {
        SCOPED_TRACE(problem.file.string());
        EXPECT_EQ(problem.kind, Kind::kInvalidKeyEquivalent);
    }
}
