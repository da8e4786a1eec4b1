/*
 * Adds the info subcommand, which reports on a file both as raw bytes and as the editor would load
 * it. RunInfo first maps the file to read its size, UTF-8 validity, write permission and
 * modification time, then closes the mapping. It then opens the file through CliDocument and
 * combines Describe's fields with the raw ones, printed as JSON or, with --text, as one plain
 * line.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "src/cli/CliDocument.h"
#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "veraz/Utf.h"
#include "veraz/ozFile.h"
#include "veraz/ozMappedFile.h"

namespace Vorlith::Cli {

namespace {

struct InfoOptions {
    std::string file;
    std::uint32_t encoding = 0;
    bool text = false;
};

void RunInfo(const InfoOptions& options) {
    veraz::ozMappedFile mapped;
    if (!mapped.Open(options.file)) throw Failure("cannot read " + options.file);
    const bool validUtf8 = veraz::IsValidUtf8(mapped.View());
    const auto modified = veraz::ozFile::LastWriteTime(options.file);
    const bool writable = veraz::ozFile::IsWritable(options.file);
    const std::size_t size = mapped.Size();
    // The mapping is closed before the document opens the same file.
    mapped.Close();

    // The file as the loader sees it; an empty file is what a new document would be.
    CliDocument document;
    document.Open(options.file, options.encoding);
    nlohmann::json loaded = document.Describe();
    // Emptiness is judged from the byte count, because Describe does not report it.
    const bool empty = size == 0;

    if (options.text) {
        std::cout << options.file << ": " << size << " bytes, "
                  << (validUtf8 ? "valid UTF-8" : "not UTF-8") << ", "
                  << (writable ? "writable" : "read-only") << ", "
                  << loaded["encodingName"].get<std::string>() << " "
                  << loaded["lineEndName"].get<std::string>() << ", " << loaded["lines"]
                  << " lines";
        // The undecodable count is added only when it is nonzero.
        if (loaded["undecodable"] != 0)
            std::cout << ", " << loaded["undecodable"] << " undecodable bytes";
        std::cout << (empty ? ", empty" : "") << '\n';
        return;
    }
    nlohmann::json info = {{"path", options.file},
                           {"bytes", size},
                           {"validUtf8", validUtf8},
                           {"writable", writable},
                           {"modified", modified.value_or(0)}};
    // update would overwrite same-named keys, but the loaded fields share no names with the raw
    // ones, so both sets are kept.
    info.update(loaded);
    if (empty) info["empty"] = true;
    PrintJson(info);
}

}  // namespace

void AddInfoCommand(CLI::App& app) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = app.add_subcommand("info", "Describe a file as the editor would open it");
    command->add_option("FILE", options->file, "File to describe")->required();
    command->add_option("--encoding", options->encoding, "Read as this encoding (1-7; 0 detects)")
        ->check(CLI::Range(0, 7));
    command->add_flag("--text", options->text, "Plain text instead of JSON");
    command->callback([options] { RunInfo(*options); });
}

}  // namespace Vorlith::Cli
