/*
 * Checks LintBundles, which walks bundle folders and reports each fault found as a LintProblem
 * carrying a kind, the file, the key and the offending text. The first test builds a throwaway
 * bundle in a TempFolder. The bundle holds one case of each problem beside entries that must pass,
 * and the test compares the full list of problems in order. The second test runs the linter over
 * the fixture bundles and checks that only two kinds of problem appear there, with a fixed set of
 * unresolved includes.
 */
#include <gtest/gtest.h>

#include <set>

#include "src/bundle/BundleLint.h"
#include "tests/TempFolder.h"
#include "tests/bundle/BundleTestSupport.h"
#include "veraz/Utf.h"

using namespace Vorlith::Bundle;
namespace fs = std::filesystem;
using Kind = LintProblem::Kind;

// Builds the bundle on disk so the linter reads real folders and files, including files it must
// skip.
TEST(LintBundles, FindsEachKindOfProblem) {
    TempFolder root;
    const fs::path bundle = root / "Tools.tmbundle";
    fs::create_directories(bundle / "Commands");
    fs::create_directories(bundle / "Preferences");
    fs::create_directories(bundle / "Snippets");
    fs::create_directories(bundle / "Syntaxes");
    // Grammar g holds a valid folding marker and match, a match that does not compile nested
    // inside a begin/end rule, ends whose back-references name missing or present groups, and
    // includes that resolve locally, fail locally, resolve into grammar h, twice name an unknown
    // grammar, or are $self.
    WriteAll(bundle / "Syntaxes/g.tmLanguage", PListText(R"(
        <key>foldingStartMarker</key><string>\{\s*$</string>
        <key>patterns</key><array>
            <dict><key>match</key><string>\bdef\b</string></dict>
            <dict><key>begin</key><string>(["'])</string><key>end</key><string>\1</string>
                  <key>patterns</key><array><dict><key>match</key><string>[a-</string></dict></array>
            </dict>
            <dict><key>begin</key><string>(a)(?:b)</string><key>end</key><string>\1\2</string></dict>
            <dict><key>begin</key><string>(a)</string><key>end</key><string>[\1</string></dict>
            <dict><key>begin</key><string>(?&lt;q&gt;a)(b)</string><key>end</key><string>\2</string></dict>
            <dict><key>include</key><string>#word</string></dict>
            <dict><key>include</key><string>#missing</string></dict>
            <dict><key>include</key><string>source.other#entry</string></dict>
            <dict><key>include</key><string>source.nowhere</string></dict>
            <dict><key>include</key><string>source.nowhere</string></dict>
            <dict><key>include</key><string>$self</string></dict>
        </array>
        <key>repository</key><dict><key>word</key><dict><key>match</key><string>\w+</string></dict></dict>)"));
    // Grammar h declares the scope source.other with an entry in its repository, so g's include of
    // source.other#entry resolves across grammars.
    WriteAll(bundle / "Syntaxes/h.tmLanguage", PListText(R"(
        <key>scopeName</key><string>source.other</string>
        <key>repository</key><dict><key>entry</key><dict><key>match</key><string>x</string></dict></dict>)"));
    // info.plist is plain text, which gives the first kNotPropertyList.
    WriteAll(bundle / "info.plist", "not a plist");
    // Commands a and b share the uuid U-1; a also has ^0, which KeyEquivalentTest shows is invalid
    // because 0 names no key.
    WriteAll(bundle / "Commands/a.tmCommand",
             PListText(
                 "<key>keyEquivalent</key><string>^0</string><key>uuid</key><string>U-1</string>"));
    // b comes after a by file name, so the duplicate is reported against b, with a as otherFile.
    WriteAll(bundle / "Commands/b.tmCommand",
             PListText(
                 "<key>keyEquivalent</key><string>@b</string><key>uuid</key><string>U-1</string>"));
    WriteAll(bundle / "Commands/c.tmCommand",
             PListText("<key>keyEquivalent</key><string></string>"));  // no key: fine
    // A file without an item extension inside Commands must produce no problem.
    WriteAll(bundle / "Commands/notes.txt", "ignored: not an item file name");
    // An empty file is not a property list.
    WriteAll(bundle / "Snippets/empty.tmSnippet", "");
    // Only increaseIndentPattern is reported; showInSymbolList also holds an unbalanced
    // parenthesis but is not compiled as a pattern.
    WriteAll(bundle / "Preferences/p.tmPreferences", PListText(R"(
        <key>settings</key><dict>
            <key>increaseIndentPattern</key><string>(open</string>
            <key>decreaseIndentPattern</key><string>^\s*end</string>
            <key>showInSymbolList</key><string>(not a pattern</string>
        </dict>)"));

    // LintBundles takes a list of bundle folders; here it gets just the one.
    const auto problems = LintBundles({bundle});
    struct Expected {
        Kind kind;
        std::string file;
        std::u16string key;
        std::u16string text;
    };
    // The list also fixes the order of the problems, which is checked entry by entry below.
    const Expected expected[] = {
        {Kind::kNotPropertyList, "info.plist", u"", u""},
        {Kind::kExpressionNotCompiling, "Syntaxes/g.tmLanguage", u"match", u"[a-"},
        // Back-references are filled in before the end is compiled; plain
        // groups count beside named ones.
        {Kind::kEndGroupMissing, "Syntaxes/g.tmLanguage", u"end", u"\\1\\2"},
        {Kind::kExpressionNotCompiling, "Syntaxes/g.tmLanguage", u"end", u"[\\1"},
        {Kind::kExpressionNotCompiling, "Preferences/p.tmPreferences", u"increaseIndentPattern",
         u"(open"},
        {Kind::kInvalidKeyEquivalent, "Commands/a.tmCommand", u"", u"^0"},
        {Kind::kDuplicateUUID, "Commands/b.tmCommand", u"", u"U-1"},
        {Kind::kNotPropertyList, "Snippets/empty.tmSnippet", u"", u""},
        // Includes come last, once per grammar and text, after linking every grammar.
        {Kind::kIncludeUnresolved, "Syntaxes/g.tmLanguage", u"include", u"#missing"},
        {Kind::kIncludeUnresolved, "Syntaxes/g.tmLanguage", u"include", u"source.nowhere"},
    };
    // In a stable order: info.plist, then grammars, preferences, commands and
    // snippets, each folder's files by name, then the includes.
    ASSERT_EQ(problems.size(), std::size(expected));
    // Each file is compared as the bundle path joined with the relative name, so problems carry
    // full paths.
    for (std::size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(problems[i].kind, expected[i].kind);
        EXPECT_EQ(problems[i].file, bundle / expected[i].file);
        EXPECT_EQ(problems[i].key, expected[i].key);
        EXPECT_EQ(problems[i].text, expected[i].text);
    }
    // Finds the duplicate-UUID problem to check which earlier file it clashes with.
    const auto duplicate = std::find_if(problems.begin(), problems.end(), [](const auto& p) {
        return p.kind == Kind::kDuplicateUUID;
    });
    EXPECT_EQ(duplicate->otherFile, bundle / "Commands/a.tmCommand");
}

// Runs over the whole fixture folder, which holds several bundles.
TEST(LintBundles, FixtureBundlesHoldUnusableKeysAndIncludesOfAbsentGrammars) {
    // The real bundles carry a raw control character and a function-key
    // character, which name no key here, and include grammars of bundles that
    // are not among them; every other include resolves.
    std::multiset<std::string> unresolved;
    // Every problem other than an unresolved include must be an invalid key equivalent; unresolved
    // includes are gathered as the file name followed by the include text.
    for (const auto& problem : LintBundles({FixtureBundles()})) {
        SCOPED_TRACE(problem.file.string());
        if (problem.kind == Kind::kIncludeUnresolved)
            unresolved.insert(problem.file.filename().string() + " " +
                              veraz::Utf16ToUtf8(problem.text));
        else
            EXPECT_EQ(problem.kind, Kind::kInvalidKeyEquivalent);
    }
    // A multiset keeps counts, so each file and grammar pair is expected exactly once; the Ruby
    // grammar alone reaches six absent grammars.
    const std::multiset<std::string> expected = {
        "HTML.plist source.css",      "Python.tmLanguage source.sql", "Ruby.plist text.xml",
        "Ruby.plist source.sql",      "Ruby.plist source.css",        "Ruby.plist source.js.jquery",
        "Ruby.plist source.shell",    "Ruby.plist source.lua"};
    EXPECT_EQ(unresolved, expected);
}
