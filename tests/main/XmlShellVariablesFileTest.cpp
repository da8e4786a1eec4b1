/*
 * Tests XmlShellVariablesFile through ShellVariables. It reads a variables document from the root
 * and drops incomplete entries and foreign elements. It writes the list to the user folder in a
 * fixed tab-indented, CRLF-terminated layout that reads back to the same list.
 */
#include <gtest/gtest.h>

#include "src/main/XmlShellVariablesFile.h"
#include "tests/TempFolder.h"
#include "tests/main/TestPaths.h"

using Vorlith::App::ShellVariable;
using Vorlith::App::ShellVariables;
using Vorlith::App::XmlShellVariablesFile;
using Variables = std::vector<ShellVariable>;

TEST(XmlShellVariablesFile, ReadsTheUsersFileAndWritesItBack) {
    TempFolder folder;
    auto paths = PathsIn(folder.Path());
    // The input mixes a foreign element, an empty value, an entry without a name, and escaped
    // characters.
    WriteAll(paths.root / ShellVariables::kFileName,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<vorlith>\n"
             "  <shellvariable><name>PATH</name><value>/opt/bin:$PATH</value></shellvariable>\n"
             "  <comment>skipped</comment>\n"
             "  <shellvariable><name>EMPTY</name><value></value></shellvariable>\n"
             "  <shellvariable><value>no name</value></shellvariable>\n"
             "  <shellvariable><name>GREETING</name><value>こんにちは &lt;&amp;&gt;</value>"
             "</shellvariable>\n"
             "</vorlith>\n");
    ShellVariables shell(std::make_shared<XmlShellVariablesFile>());
    shell.Load(paths);
    // Only complete entries with non-empty values remain, and their entities are decoded.
    const Variables expected{{u"PATH", u"/opt/bin:$PATH"}, {u"GREETING", u"こんにちは <&>"}};
    EXPECT_EQ(shell.Variables(), expected);

    ASSERT_TRUE(shell.Save(paths));
    const auto userFile = paths.userFolder / ShellVariables::kFileName;
    // The saved text is checked exactly: a declaration with standalone="yes", tab indents, CRLF
    // line ends, and <, & and > escaped again.
    EXPECT_EQ(ReadAll(userFile),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
              "<vorlith>\r\n"
              "\t<shellvariable>\r\n\t\t<name>PATH</name>\r\n\t\t<value>/opt/bin:$PATH</value>\r\n"
              "\t</shellvariable>\r\n"
              "\t<shellvariable>\r\n\t\t<name>GREETING</name>\r\n"
              "\t\t<value>こんにちは &lt;&amp;&gt;</value>\r\n"
              "\t</shellvariable>\r\n"
              "</vorlith>\r\n");
    ShellVariables reread(std::make_shared<XmlShellVariablesFile>());
    reread.Load(paths);
    // The saved user file now takes precedence over the root copy.
    EXPECT_EQ(reread.Source(), userFile);
    EXPECT_EQ(reread.Variables(), expected);

    // A document without the "vorlith" element holds no variables.
    WriteAll(userFile,
             "<other><shellvariable><name>A</name><value>B</value></shellvariable></other>");
    // A file that parses but lacks the vorlith element replaces the earlier list with an empty
    // one.
    reread.Load(paths);
    EXPECT_TRUE(reread.Variables().empty());
}
