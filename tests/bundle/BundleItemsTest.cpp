/*
 * Checks how snippet and command items are read from property-list dictionaries, taken either from
 * fixture bundle files read in place or from small dictionaries built inline by ParseDict. Each
 * test loads a root dictionary, passes it to LoadSnippet or LoadCommand, and checks the resulting
 * fields. These include text keys, key equivalents parsed into key and modifier codes, scope
 * selectors tested through MatchSelector, and enumerated settings. Together they pin down defaults
 * for absent keys, non-string values, repeated keys, and which enumeration texts are recognised.
 */
#include <gtest/gtest.h>

#include "src/bundle/Command.h"
#include "src/bundle/Snippet.h"
#include "tests/bundle/BundleTestSupport.h"
#include "veraz/Utf.h"

using namespace Vorlith::Bundle;
using Vorlith::Tool::MatchSelector;
using Vorlith::Tool::ToString;

// Reads a snippet from the Ruby fixture bundle; the file name holds spaces and a '#', so the path
// must be given exactly as it is on disk.
TEST(LoadSnippet, ReadsEveryKeyOfARealSnippet) {
    const auto root =
        LoadDict(FixtureBundles() / "Ruby.tmbundle/Snippets/# encoding_  UTF-8.tmSnippet");
    // ASSERT ends the test here when the file yields no dictionary, because the next line
    // dereferences root.
    ASSERT_TRUE(root);
    const auto snippet = LoadSnippet(*root);
    EXPECT_EQ(snippet->tabTrigger, u"utf8");
    EXPECT_FALSE(snippet->name.empty());
    EXPECT_FALSE(snippet->content.empty());
    // Only the length is checked: a UUID in its usual textual form is 36 characters, so any
    // well-formed identifier passes.
    EXPECT_EQ(snippet->uuid.size(), 36u);
    // The scope is checked by matching rather than by text: a deeper scope path starting with
    // source.ruby must match the loaded selector.
    EXPECT_TRUE(MatchSelector(snippet->scope, u"source.ruby comment.line").matched);
}

TEST(LoadSnippet, KeyEquivalentAndNonStringValues) {
    // One inline dictionary mixes a name held in an array, a repeated scope key and an unknown
    // key, so a single load shows that each is tolerated.
    const auto snippet = LoadSnippet(*ParseDict(R"(
        <key>name</key><array><string>not a string</string></array>
        <key>content</key><string>${1:x}</string>
        <key>keyEquivalent</key><string>^~c</string>
        <key>scope</key><string>source.c</string>
        <key>scope</key><string>source.ruby</string>
        <key>unknown</key><string>ignored</string>)"));
    EXPECT_EQ(snippet->name, u"");  // a value that is not a string reads as empty text
    EXPECT_EQ(snippet->content, u"${1:x}");
    // For ^~c the data gives 0x43 for the letter and 0x300 for the modifiers, which is the ^ mask
    // 0x100 plus the ~ mask 0x200 seen in KeyEquivalentTest.
    EXPECT_EQ(snippet->keyEquivalent, (KeyEquivalent{0x43, 0x300, true}));
    EXPECT_EQ(ToString(snippet->scope), u"source.ruby");  // the later key wins
    // No tabTrigger key is given, so the field keeps its empty default.
    EXPECT_EQ(snippet->tabTrigger, u"");
}

// Each case sets all four enumeration keys at once and lists the value each must read as.
TEST(LoadCommand, EnumerationsTakeTheFirstEqualTextElseTheirDefault) {
    struct Case {
        std::string before, input, fallback, output;
        BeforeRunningCommand expectBefore;
        CommandInput expectInput;
        FallbackInput expectFallback;
        CommandOutput expectOutput;
    };
    // Matching is exact and case-sensitive: Nop and Selection fall to the defaults, lines is not
    // line, empty or unknown text falls back, and replaceInput is not recognised, so it reads as
    // kDiscard.
    const Case cases[] = {
        {"nop", "none", "document", "discard", BeforeRunningCommand::kNop, CommandInput::kNone,
         FallbackInput::kDocument, CommandOutput::kDiscard},
        {"saveActiveFile", "selection", "line", "replaceSelectedText",
         BeforeRunningCommand::kSaveActiveFile, CommandInput::kSelection, FallbackInput::kLine,
         CommandOutput::kReplaceSelectedText},
        {"saveModifiedFiles", "document", "word", "replaceDocument",
         BeforeRunningCommand::kSaveModifiedFiles, CommandInput::kDocument, FallbackInput::kWord,
         CommandOutput::kReplaceDocument},
        {"", "", "character", "afterSelectedText", BeforeRunningCommand::kNop, CommandInput::kNone,
         FallbackInput::kCharacter, CommandOutput::kAfterSelectedText},
        {"x", "x", "scope", "insertAsSnippet", BeforeRunningCommand::kNop, CommandInput::kNone,
         FallbackInput::kScope, CommandOutput::kInsertAsSnippet},
        {"Nop", "Selection", "none", "showAsHTML", BeforeRunningCommand::kNop, CommandInput::kNone,
         FallbackInput::kNone, CommandOutput::kShowAsHTML},
        {"", "", "lines", "showAsTooltip", BeforeRunningCommand::kNop, CommandInput::kNone,
         FallbackInput::kNone, CommandOutput::kShowAsTooltip},
        {"", "", "", "openAsNewDocument", BeforeRunningCommand::kNop, CommandInput::kNone,
         FallbackInput::kNone, CommandOutput::kOpenAsNewDocument},
        {"", "", "", "replaceInput", BeforeRunningCommand::kNop, CommandInput::kNone,
         FallbackInput::kNone, CommandOutput::kDiscard},
    };
    for (const Case& c : cases) {
        // Labels any failure with the four input texts, since one loop runs every case.
        SCOPED_TRACE(c.before + "/" + c.input + "/" + c.fallback + "/" + c.output);
        // The dictionary is built by concatenation, so each case's texts go straight into the XML;
        // none of them holds a character that would need escaping.
        const auto command = LoadCommand(
            *ParseDict("<key>beforeRunningCommand</key><string>" + c.before + "</string>" +
                       "<key>input</key><string>" + c.input + "</string>" +
                       "<key>fallbackInput</key><string>" + c.fallback + "</string>" +
                       "<key>output</key><string>" + c.output + "</string>"));
        EXPECT_EQ(command->beforeRunningCommand, c.expectBefore);
        EXPECT_EQ(command->input, c.expectInput);
        EXPECT_EQ(command->fallbackInput, c.expectFallback);
        EXPECT_EQ(command->output, c.expectOutput);
    }
}

// With none of the keys present, every enumeration takes its default and the key equivalent is
// marked not valid.
TEST(LoadCommand, DefaultsWithoutTheKeys) {
    const auto command = LoadCommand(*ParseDict("<key>name</key><string>n</string>"));
    EXPECT_EQ(command->beforeRunningCommand, BeforeRunningCommand::kNop);
    EXPECT_EQ(command->input, CommandInput::kNone);
    EXPECT_EQ(command->fallbackInput, FallbackInput::kNone);
    EXPECT_EQ(command->output, CommandOutput::kDiscard);
    EXPECT_FALSE(command->keyEquivalent.valid);
}

// Reads a real command from the HTML fixture bundle, then a second command built inline.
TEST(LoadCommand, ReadsEveryKeyOfARealCommand) {
    const auto root = LoadDict(FixtureBundles() / "HTML.tmbundle/Commands/Insert Tag Pair.plist");
    ASSERT_TRUE(root);
    const auto command = LoadCommand(*root);
    EXPECT_EQ(command->name, u"Insert Open/Close Tag (With Current Word)");
    // Only the first 22 characters, the shebang line with its newline, are compared, so the rest
    // of the script can change freely.
    EXPECT_EQ(command->script.substr(0, 22), u"#!/usr/bin/env ruby20\n");
    EXPECT_EQ(command->input, CommandInput::kSelection);
    EXPECT_EQ(command->fallbackInput, FallbackInput::kWord);
    EXPECT_EQ(command->output, CommandOutput::kDiscard);  // written in the newer output keys
    // As in the JIS table of KeyEquivalentTest, < is the shifted 0xBB key (modifier 4), and ^ adds
    // 0x100, giving 0x104.
    EXPECT_EQ(command->keyEquivalent, (KeyEquivalent{0xBB, 0x104, true}));  // "^<"
    EXPECT_EQ(command->uuid, u"2ED44A32-C353-447F-BAE4-E3522DB6944D");

    // The key equivalent is split across adjacent literals so the carriage return can be written
    // as the escape \r, which a raw literal would not interpret; the pieces join into one string.
    const auto other = LoadCommand(*ParseDict(R"(
        <key>command</key><string>echo hi</string>
        <key>bundleUUID</key><string>B-1</string>
        <key>scope</key><string>text.html</string>
        <key>keyEquivalent</key><string>~$)"
                                              "\r"
                                              R"(</string>)"));
    // The command key fills the script field.
    EXPECT_EQ(other->script, u"echo hi");
    EXPECT_EQ(other->bundleUUID, u"B-1");
    // A scope of text.html matches the deeper path text.html.basic.
    EXPECT_TRUE(MatchSelector(other->scope, u"text.html.basic").matched);
    // XML reads a lone carriage return as a line feed, which is the Return key.
    EXPECT_EQ(other->keyEquivalent, (KeyEquivalent{0x0D, 0x204, true}));
}
