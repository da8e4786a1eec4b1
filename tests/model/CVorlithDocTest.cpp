/*
 * Exercises the document object that opens, saves and reloads text files in a temporary folder.
 * Its prompts go through a scripted UI whose queued answers give the user's choices. Each test
 * checks the detected or chosen encoding and line end, the buffer text, the title, the modified
 * and changed-on-disk flags, and the messages the UI recorded. When no answer is queued, the
 * prompts act as if answered no.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "libkel_app/ScriptedUi.h"
#include "src/model/Buffer.h"
#include "src/model/CVorlithDoc.h"
#include "tests/TempFolder.h"
#include "veraz/Utf.h"

using namespace Vorlith::Model;
using Vorlith::App::Answer;
using Vorlith::App::MessageKind;
using Vorlith::App::ScriptedUi;

namespace {

mode_t Mode(const std::filesystem::path& path) {
    // The stat result is ignored, so the zero-initialized struct gives 0 if it fails; the mask
    // keeps only the permission and mode bits.
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Moves the file's write time a second ahead, as another program's save would.
void TouchLater(const std::filesystem::path& path) {
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
}

// Members are built in declaration order, and doc keeps references to ui and overrides, so both
// are declared before it.
struct DocFixture : testing::Test {
    TempFolder folder;
    ScriptedUi ui;
    OpenOverrides overrides;
    CVorlithDoc doc{ui, overrides};
};

}  // namespace

TEST_F(DocFixture, NewDocumentTakesTheDefaults) {
    // The document owns a buffer from construction on.
    ASSERT_TRUE(doc.GetBuffer());  // even before the first open
    ASSERT_TRUE(doc.OnNewDocument());
    // Without settings a new document reports encoding 2 and line end 0; DocumentDefaults supplies
    // other values, here 6 and 2.
    EXPECT_EQ(doc.GetEncoding(), 2u);
    EXPECT_EQ(doc.GetLineEnd(), 0u);
    EXPECT_EQ(doc.GetBuffer()->GetLineCount(), 1u);
    EXPECT_FALSE(doc.IsReadOnly());

    CVorlithDoc fromSettings(ui, overrides, DocumentDefaults{6, 2});
    ASSERT_TRUE(fromSettings.OnNewDocument());
    EXPECT_EQ(fromSettings.GetEncoding(), 6u);
    EXPECT_EQ(fromSettings.GetLineEnd(), 2u);
}

TEST_F(DocFixture, OpenTakesTheOverridesAndResetsThem) {
    WriteAll(folder / "a.txt", "\xe6\x97\xa5\n");
    ASSERT_TRUE(doc.OnOpenDocument(folder / "a.txt"));
    // Detection from the file's content gives encoding 6 and line end 2, and the title is the file
    // name.
    EXPECT_EQ(doc.GetEncoding(), 6u);
    EXPECT_EQ(doc.GetLineEnd(), 2u);
    EXPECT_EQ(doc.GetBuffer()->GetText(), u"日\n");
    EXPECT_EQ(doc.GetTitle(), u"a.txt");

    // Forced encoding and the line end chosen in the open dialog.
    overrides = {kEncodingCp932, kLineEndCr};
    // The overrides replace detection: kEncodingCp932 and kLineEndCr read back as 2 and 1, and the
    // open resets the overrides to 0 and 3.
    ASSERT_TRUE(doc.OnOpenDocument(folder / "a.txt"));
    EXPECT_EQ(doc.GetEncoding(), 2u);
    EXPECT_EQ(doc.GetLineEnd(), 1u);
    EXPECT_EQ(overrides.encoding, 0u);
    EXPECT_EQ(overrides.lineEnd, 3u);

    // An empty file opens as a new document; an unreadable one does not open.
    WriteAll(folder / "empty", "");
    // An empty file gets the new-document defaults and a single line.
    ASSERT_TRUE(doc.OnOpenDocument(folder / "empty"));
    EXPECT_EQ(doc.GetEncoding(), 2u);
    EXPECT_EQ(doc.GetBuffer()->GetLineCount(), 1u);
    // A missing file and a folder both fail, and the document keeps the previous path.
    EXPECT_FALSE(doc.OnOpenDocument(folder / "missing"));
    EXPECT_FALSE(doc.OnOpenDocument(folder.Path()));
    EXPECT_EQ(doc.GetPathName(), folder / "empty");
}

TEST_F(DocFixture, SaveWithChangedEncodingAndLineEnd) {
    WriteAll(folder / "a.txt", "abc\r\n\x93\xfa\r\n");
    int saved = 0;
    doc.GetSavedSignal().connect([&] { ++saved; });
    ASSERT_TRUE(doc.OnOpenDocument(folder / "a.txt"));
    // Encoding and line end take effect on save; the save goes to b.txt, so a.txt keeps its
    // original bytes.
    doc.SetEncoding(kEncodingUtf8);
    doc.SetLineEnd(kLineEndLf);
    doc.SetModified(true);
    // A trailing * marks a modified title; after the save the title follows the new name.
    EXPECT_EQ(doc.GetTitle(), u"a.txt*");
    ASSERT_TRUE(doc.OnSaveDocument(folder / "b.txt"));
    EXPECT_EQ(ReadAll(folder / "b.txt"), "abc\n\xe6\x97\xa5\n");
    EXPECT_EQ(ReadAll(folder / "a.txt"), "abc\r\n\x93\xfa\r\n");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), u"b.txt");
    // The saved signal fired once for the one successful save.
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(doc.IsChangedOnDisk());
}

TEST_F(DocFixture, ReadOnlyFileSavedAfterYesStaysReadOnly) {
    WriteAll(folder / "ro.txt", "old\n");
    ::chmod((folder / "ro.txt").c_str(), 0444);
    ASSERT_TRUE(doc.OnOpenDocument(folder / "ro.txt"));
    // Mode 0444 makes the open report read-only, and the title adds a read-only mark after the *.
    EXPECT_TRUE(doc.IsReadOnly());
    doc.GetBuffer()->InsertText({0, 0}, u"new ");
    doc.SetModified(true);
    EXPECT_EQ(doc.GetTitle(), u"ro.txt*[読専]");

    // No at the read-only question cancels the save, leaving the file and the modified flag as
    // they were.
    ui.QueueAnswer(Answer::No);
    EXPECT_FALSE(doc.OnSaveDocument(folder / "ro.txt"));
    EXPECT_EQ(ReadAll(folder / "ro.txt"), "old\n");
    EXPECT_TRUE(doc.IsModified());

    ui.QueueAnswer(Answer::Yes);
    // Yes writes the file, but its mode stays 0444.
    ASSERT_TRUE(doc.OnSaveDocument(folder / "ro.txt"));
    EXPECT_EQ(ReadAll(folder / "ro.txt"), "new old\n");
    EXPECT_EQ(Mode(folder / "ro.txt"), 0444u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsChangedOnDisk());
    // Each save asked once, so the UI holds two messages.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text, CVorlithDoc::kReadOnlyQuestion);
    EXPECT_EQ(ui.Messages()[1].kind, MessageKind::YesNo);
}

TEST_F(DocFixture, FailedSaveLeavesTheOldFileAndTheDocumentModified) {
    WriteAll(folder / "a.txt", "abc\n");
    ASSERT_TRUE(doc.OnOpenDocument(folder / "a.txt"));
    doc.GetBuffer()->InsertText({0, 0}, u"\U0001F600");  // CP932 has no emoji
    doc.SetModified(true);
    doc.SetEncoding(kEncodingCp932);
    EXPECT_FALSE(doc.OnSaveDocument(folder / "a.txt"));
    EXPECT_EQ(ReadAll(folder / "a.txt"), "abc\n");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, u"この文字コードでは保存できない文字があります（1行目）。");
}

TEST_F(DocFixture, UndecodableInputAsksBeforeSaving) {
    WriteAll(folder / "bad.txt", "a\x81\x20z\n");
    ASSERT_TRUE(doc.OnOpenDocument(folder / "bad.txt"));
    // One undecodable sequence was counted during the open.
    EXPECT_EQ(doc.GetUndecodableCount(), 1u);
    doc.SetEncoding(kEncodingUtf8);

    EXPECT_FALSE(doc.OnSaveDocument(folder / "bad.txt"));  // the default answer is no
    EXPECT_EQ(ReadAll(folder / "bad.txt"), "a\x81\x20z\n");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, CVorlithDoc::kUndecodableQuestion);

    ui.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(doc.OnSaveDocument(folder / "bad.txt"));
    // After Yes the file is rewritten in UTF-8 with other bytes in place of the undecodable one,
    // and the count drops to 0.
    EXPECT_EQ(ReadAll(folder / "bad.txt"), "a\xef\xbf\xbd z\n");
    EXPECT_EQ(doc.GetUndecodableCount(), 0u);
}

TEST_F(DocFixture, ExternalChangeDetectedAndReloaded) {
    WriteAll(folder / "a.txt", "one\r\n");
    ASSERT_TRUE(doc.OnOpenDocument(folder / "a.txt"));
    std::vector<std::uint32_t> hints;
    doc.GetUpdateViewsSignal().connect([&](std::uint32_t hint) { hints.push_back(hint); });
    EXPECT_FALSE(doc.IsChangedOnDisk());

    WriteAll(folder / "a.txt", "two\nthree");
    TouchLater(folder / "a.txt");
    // The new content and the later write time make IsChangedOnDisk true.
    EXPECT_TRUE(doc.IsChangedOnDisk());
    EXPECT_FALSE(doc.CheckExternalChange());  // answered no
    // The question quotes the full path, converted from UTF-8.
    EXPECT_EQ(ui.Messages().back().text, u"'" + veraz::Utf8ToUtf16((folder / "a.txt").string()) +
                                             u"'が外部で変更されています。再読込しますか？");

    ui.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(doc.CheckExternalChange());
    // The reload detects line end 2 from the bare line feed; hints were connected after the open,
    // so kHintReloaded is the only hint.
    EXPECT_EQ(doc.GetBuffer()->GetText(), u"two\nthree");
    EXPECT_EQ(doc.GetLineEnd(), 2u);
    EXPECT_EQ(doc.GetEncoding(), 2u);  // the current encoding, not a new guess
    EXPECT_FALSE(doc.IsChangedOnDisk());
    EXPECT_EQ(hints, std::vector<std::uint32_t>{CVorlithDoc::kHintReloaded});
}

TEST_F(DocFixture, ReloadInAnotherEncoding) {
    WriteAll(folder / "a.txt", "\xe6\x97\xa5");
    ASSERT_TRUE(doc.OnOpenDocument(folder / "a.txt"));
    ASSERT_EQ(doc.GetEncoding(), 6u);

    // A modified document offers to save first; cancel keeps everything.
    doc.SetModified(true);
    ui.QueueAnswer(Answer::Cancel);
    // Cancel returns false and leaves the encoding at 6.
    EXPECT_FALSE(doc.Reload(*ReloadCommandEncoding("reload-sjis")));
    EXPECT_EQ(doc.GetEncoding(), 6u);

    ui.QueueAnswer(Answer::No);
    // No skips saving: the file keeps its bytes, the text is read in encoding 2, and the modified
    // flag is cleared.
    ASSERT_TRUE(doc.Reload(*ReloadCommandEncoding("reload-sjis")));
    EXPECT_EQ(doc.GetEncoding(), 2u);
    EXPECT_EQ(doc.GetBuffer()->GetText(), u"譌･");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadAll(folder / "a.txt"), "\xe6\x97\xa5");
}
