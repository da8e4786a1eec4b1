/*
 * Checks the writer that replaces a file through a temporary one. ReplaceFileContents and
 * ozAtomicFile must keep permission bits and leave the old file intact until Commit. They must
 * also remove their temporary file on failure or destruction, report errno, and write through a
 * symbolic link to its target. Mode and EntryCount read back permission bits and count folder
 * entries to spot leftover temporaries.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/TempFolder.h"
#include "veraz/ozAtomicFile.h"

namespace {

unsigned Mode(const std::filesystem::path& path) {
    // The stat buffer starts zeroed, so a failed stat reports mode 0 and the comparison fails
    // instead of reading garbage.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

std::size_t EntryCount(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST(ozAtomicFile, ReplacesContentsAndKeepsPermissionBits) {
    TempFolder folder;
    auto path = folder / "doc.txt";
    WriteAll(path, "old");
    ::chmod(path.c_str(), 0640);

    ASSERT_TRUE(veraz::ReplaceFileContents(path, "new contents"));
    EXPECT_EQ(ReadAll(path), "new contents");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(EntryCount(folder.Path()), 1u);  // no temporary file left behind

    // A read-only file keeps its read-only bits.
    ::chmod(path.c_str(), 0444);
    // Replacing succeeds even though the file itself is read-only.
    ASSERT_TRUE(veraz::ReplaceFileContents(path, "again"));
    EXPECT_EQ(ReadAll(path), "again");
    EXPECT_EQ(Mode(path), 0444u);
}

TEST(ozAtomicFile, OldFileUntouchedUntilCommit) {
    TempFolder folder;
    auto path = folder / "doc.txt";
    WriteAll(path, "precious");
    {
        veraz::ozAtomicFile out(path);
        ASSERT_TRUE(out.Open());
        ASSERT_TRUE(out.Write("half written"));
        EXPECT_EQ(ReadAll(path), "precious");
        // Destroyed without Commit: the temporary file goes, the old file stays.
    }
    EXPECT_EQ(ReadAll(path), "precious");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(ozAtomicFile, FailuresReportErrnoAndLeaveTheOldFile) {
    TempFolder folder;
    WriteAll(folder / "plain", "a file, not a folder");
    veraz::ozAtomicFile underFile(folder / "plain" / "doc.txt");
    EXPECT_FALSE(underFile.Open());
    EXPECT_EQ(underFile.Error(), ENOTDIR);
    // After a failed Open, Write and Commit fail as well.
    EXPECT_FALSE(underFile.Write("x"));
    EXPECT_FALSE(underFile.Commit());

    // The rename fails (a folder stands at the target): it stays, the temporary goes.
    std::filesystem::create_directory(folder / "target");
    WriteAll(folder / "target" / "inside", "kept");
    veraz::ozAtomicFile out(folder / "target");
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(out.Write("new"));
    EXPECT_FALSE(out.Commit());
    EXPECT_NE(out.Error(), 0);
    EXPECT_EQ(ReadAll(folder / "target" / "inside"), "kept");
    // The two entries are "plain" and "target", so no temporary file remains.
    EXPECT_EQ(EntryCount(folder.Path()), 2u);
}

TEST(ozAtomicFile, MissingFolderFailsAndNewFileIsCreated) {
    TempFolder folder;
    // Folders along the path are not created.
    EXPECT_FALSE(veraz::ReplaceFileContents(folder / "no" / "such" / "file", "x"));
    ASSERT_TRUE(veraz::ReplaceFileContents(folder / "fresh", "x"));
    EXPECT_EQ(ReadAll(folder / "fresh"), "x");
}

TEST(ozAtomicFile, SymbolicLinkStaysALink) {
    TempFolder folder;
    WriteAll(folder / "real.txt", "old");
    std::filesystem::create_symlink("real.txt", folder / "link.txt");
    ASSERT_TRUE(veraz::ReplaceFileContents(folder / "link.txt", "new"));
    // The link remains a link, and the new contents land in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
    EXPECT_EQ(ReadAll(folder / "real.txt"), "new");
}
