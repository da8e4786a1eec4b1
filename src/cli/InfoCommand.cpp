#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "veraz/Utf.h"
#include "veraz/ozFile.h"
#include "veraz/ozMappedFile.h"

namespace Vorlith::Cli {

namespace {

struct InfoOptions {
    std::string file;
    bool text = false;
};

void RunInfo(const InfoOptions& options) {
    veraz::ozMappedFile mapped;
    if (!mapped.Open(options.file)) throw Failure("cannot read " + options.file);
    const bool validUtf8 = veraz::IsValidUtf8(mapped.View());
    const auto modified = veraz::ozFile::LastWriteTime(options.file);
    const bool writable = veraz::ozFile::IsWritable(options.file);

    if (options.text) {
        std::cout << options.file << ": " << mapped.Size() << " bytes, "
                  << (validUtf8 ? "valid UTF-8" : "not UTF-8") << ", "
                  << (writable ? "writable" : "read-only") << '\n';
        return;
    }
    PrintJson({{"path", options.file},
               {"bytes", mapped.Size()},
               {"validUtf8", validUtf8},
               {"writable", writable},
               {"modified", modified.value_or(0)}});
}

}  // namespace

void AddInfoCommand(CLI::App& app) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = app.add_subcommand("info", "Describe a file as the editor would open it");
    command->add_option("FILE", options->file, "File to describe")->required();
    command->add_flag("--text", options->text, "Plain text instead of JSON");
    command->callback([options] { RunInfo(*options); });
}

}  // namespace Vorlith::Cli
