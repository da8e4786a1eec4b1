/*
 * Tests the scopes command, which prints one JSON array of [start, end, scope path] spans for each
 * input line. GoldenCases builds arguments from each tests/data/scopes-* folder. The first line of
 * "grammars" becomes --scope, every further nonempty line becomes a --grammar-file below the
 * fixture bundles, and the file whose stem is "input" is the last argument. The output must equal
 * expected.jsonl byte for byte. The second test writes into a fixed folder under the system temp
 * directory and removes it at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/RunCli.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBundles = fs::path(VORLITH_FIXTURES_DIR) / "bundles";

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps CR bytes, so line ends in expected.jsonl are compared exactly.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Golden cases: tests/data/scopes-<name>/ holds "input.*", "grammars" (the scope
// name, then grammar files below the fixture bundles, one a line) and
// "expected.jsonl", the reviewed output of vorlith-cli scopes.
TEST(CliScopes, GoldenCases) {
    int cases = 0;
    for (const auto& folder : fs::directory_iterator(fs::path(VORLITH_SOURCE_DIR) / "tests/data")) {
        // Only folders whose names start with "scopes-" count. directory_iterator gives no fixed
        // order, so SCOPED_TRACE names the folder of any failure.
        if (folder.path().filename().string().rfind("scopes-", 0) != 0) continue;
        SCOPED_TRACE(folder.path().filename().string());
        std::istringstream grammars(ReadFile(folder.path() / "grammars"));
        std::string scope;
        std::getline(grammars, scope);
        std::vector<std::string> arguments = {"scopes", "--scope", scope};
        // Blank lines, such as a trailing one, are skipped rather than turned into an empty
        // grammar path.
        for (std::string line; std::getline(grammars, line);)
            if (!line.empty()) arguments.insert(arguments.end(), {"--grammar-file", (kBundles / line).string()});
        fs::path input;
        // If several files share the stem "input", the last one iterated wins.
        for (const auto& file : fs::directory_iterator(folder.path()))
            if (file.path().stem() == "input") input = file.path();
        arguments.push_back(input.string());

        const CliResult result = RunCli(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, ReadFile(folder.path() / "expected.jsonl"));
        ++cases;
    }
    // At least three golden folders must run, so a wrong data path cannot pass with zero cases.
    EXPECT_GE(cases, 3);
}

TEST(CliScopes, PicksTheGrammarByExtensionAndPrintsMarkers) {
    const fs::path folder = fs::temp_directory_path() / "vorlith-scopes-test";
    fs::create_directories(folder);
    const fs::path file = folder / "a.rb";
    std::ofstream(file) << "x = 'a\nb'\n";
    const std::string ruby = (kBundles / "Ruby.tmbundle/Syntaxes/Ruby.plist").string();

    // --markers adds zero-width entries that carry a fourth number. Every output line opens with
    // one flagged 64 and ends with one flagged 128, both at column 0. The 40 at [5,5] is the begin
    // marker 8 plus 32.
    CliResult result = RunCli({"scopes", "--grammar-file", ruby, "--markers", file.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Line 1 opens a string that spans lines: its begin marker (8) carries 32,
    // and the line-end state (128) comes last; the empty last line keeps its states.
    EXPECT_EQ(result.out,
              "[[0,0,\"source.ruby\",64],[0,2,\"source.ruby\"],"
              "[2,3,\"source.ruby keyword.operator.assignment.ruby\"],"
              "[3,4,\"source.ruby\"],"
              "[4,5,\"source.ruby string.quoted.single.ruby punctuation.definition.string.begin.ruby\"],"
              "[5,5,\"source.ruby\",40],[5,7,\"source.ruby string.quoted.single.ruby\"],"
              "[0,0,\"source.ruby string.quoted.single.ruby\",128]]\n"
              "[[0,0,\"source.ruby string.quoted.single.ruby\",64],"
              "[0,1,\"source.ruby string.quoted.single.ruby\"],[1,1,\"source.ruby\",16],"
              "[1,2,\"source.ruby string.quoted.single.ruby punctuation.definition.string.end.ruby\"],"
              "[2,3,\"source.ruby\"],[0,0,\"source.ruby\",128]]\n"
              "[[0,0,\"source.ruby\",64],[0,0,\"source.ruby\",128]]\n");

    // Failures: no grammar for the extension, an unknown scope, a file that is no grammar.
    std::ofstream(folder / "b.txt") << "x\n";
    // .txt matches none of the given grammars' extensions.
    result = RunCli({"scopes", "--grammar-file", ruby, (folder / "b.txt").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("no grammar"), std::string::npos);
    // --scope names a scope that no given grammar file defines.
    result = RunCli({"scopes", "--grammar-file", ruby, "--scope", "source.none", file.string()});
    EXPECT_EQ(result.exitCode, 1);
    // The Ruby source file itself is passed as the grammar file.
    result = RunCli({"scopes", "--grammar-file", file.string(), file.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(RunCli({"scopes"}).exitCode, 2);
    // This is skipped if the ASSERT above fails, since ASSERT returns from the test and leaves the
    // folder in place.
    fs::remove_all(folder);
}
