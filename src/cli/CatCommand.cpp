/*
 * Adds the cat subcommand. It loads a file through CliDocument the same way the editor does and
 * prints the decoded buffer text to standard output as UTF-8. CLI11 fills a shared CatOptions,
 * then the callback passes it to RunCat.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "src/cli/CliDocument.h"
#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "src/model/Buffer.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

struct CatOptions {
    std::string file;
    // 0 asks the loader to detect the encoding. The option check allows only 0 through 7.
    std::uint32_t encoding = 0;
};

void RunCat(const CatOptions& options) {
    CliDocument document;
    document.Open(options.file, options.encoding);
    // Lines joined by LF, nothing after the last one.
    std::cout << veraz::Utf16ToUtf8(document.Doc().GetBuffer()->GetText());
    // The stream is flushed before it is tested, so a failure while writing buffered text also
    // shows in its state.
    std::cout.flush();
    if (!std::cout) throw Failure("cannot write the text");
}

}  // namespace

void AddCatCommand(CLI::App& app) {
    auto options = std::make_shared<CatOptions>();
    CLI::App* command = app.add_subcommand(
        "cat", "Print a file's text as UTF-8 with LF line ends, as the editor decodes it");
    command->add_option("FILE", options->file, "File to print")->required();
    command->add_option("--encoding", options->encoding, "Read as this encoding (1-7; 0 detects)")
        ->check(CLI::Range(0, 7));
    command->callback([options] { RunCat(*options); });
}

}  // namespace Vorlith::Cli
