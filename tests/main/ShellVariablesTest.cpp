/*
 * Tests ShellVariables over FakeShellVariablesFile. Load prefers the user folder's file to the
 * root's and drops entries with an empty name or value. Save writes to the user folder only when
 * the list differs from what was loaded. Source() reports which file was read, or is empty when
 * none was.
 */
#include <gtest/gtest.h>

#include "src/main/ShellVariables.h"
#include "tests/TempFolder.h"
#include "tests/main/TestPaths.h"

using Vorlith::App::ShellVariable;
using Vorlith::App::ShellVariables;
using Variables = std::vector<ShellVariable>;

TEST(ShellVariables, UserFileFirstEmptyOnesDroppedSavedToTheUserFolder) {
    TempFolder folder;
    auto paths = PathsIn(folder.Path());
    auto file = std::make_shared<FakeShellVariablesFile>();
    const auto rootFile = paths.root / ShellVariables::kFileName;
    const auto userFile = paths.userFolder / ShellVariables::kFileName;
    // The root file is created on disk, while its variables are served from the in-memory map
    // under the same path.
    WriteAll(rootFile, "");
    file->files[rootFile] = {
        {u"PATH", u"/opt/bin"}, {u"", u"no name"}, {u"EMPTY", u""}, {u"LANG", u"ja_JP.UTF-8"}};

    ShellVariables shell(file);
    shell.Load(paths);
    EXPECT_EQ(shell.Source(), rootFile);
    // The unnamed entry and EMPTY are dropped; the remaining two keep their order.
    EXPECT_EQ(shell.Variables(), (Variables{{u"PATH", u"/opt/bin"}, {u"LANG", u"ja_JP.UTF-8"}}));

    // Read from the root, written to the user folder (created on the way).
    ASSERT_TRUE(shell.Save(paths));
    // Exactly one write, aimed at the user file even though the list came from the root.
    ASSERT_EQ(file->writes, std::vector<std::filesystem::path>{userFile});
    EXPECT_TRUE(std::filesystem::is_directory(paths.userFolder));
    EXPECT_EQ(file->files[userFile], shell.Variables());

    // The user's file now wins; unchanged, it is not rewritten.
    WriteAll(userFile, "");
    file->files[userFile] = {{u"ONLY", u"user"}};
    shell.Load(paths);
    EXPECT_EQ(shell.Source(), userFile);
    EXPECT_EQ(shell.Variables(), (Variables{{u"ONLY", u"user"}}));
    ASSERT_TRUE(shell.Save(paths));
    // Still one write: saving an unchanged list that was read from the user file does not rewrite
    // it.
    EXPECT_EQ(file->writes.size(), 1u);
    shell.SetVariables({{u"ONLY", u"changed"}, {u"X", u""}});
    ASSERT_TRUE(shell.Save(paths));
    // The empty-valued X is dropped on save just as on load.
    EXPECT_EQ(file->files[userFile], (Variables{{u"ONLY", u"changed"}}));
}

TEST(ShellVariables, MissingOrUnreadableFileGivesAnEmptyList) {
    TempFolder folder;
    auto paths = PathsIn(folder.Path());
    auto file = std::make_shared<FakeShellVariablesFile>();
    ShellVariables shell(file);
    shell.Load(paths);
    EXPECT_TRUE(shell.Variables().empty());
    EXPECT_TRUE(shell.Source().empty());

    WriteAll(paths.root / ShellVariables::kFileName, "<not xml");  // the fake cannot read it
    shell.Load(paths);
    // When Read yields nothing, the list stays empty.
    EXPECT_TRUE(shell.Variables().empty());

    // With no file object at all, Load gives an empty list and Save reports failure.
    ShellVariables withoutReader(nullptr);
    withoutReader.Load(paths);
    EXPECT_TRUE(withoutReader.Variables().empty());
    EXPECT_FALSE(withoutReader.Save(paths));
}
