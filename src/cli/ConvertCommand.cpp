/*
 * Adds the convert subcommand. It loads IN through CliDocument, optionally changes the encoding
 * and line end, saves to OUT and prints the saved document's description as JSON. The --yes flag
 * sets the fixed answer the scripted Ui gives to any question during the save. When the save
 * fails, the last message the Ui showed becomes the error text.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

#include "src/cli/CliDocument.h"
#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

namespace {

struct ConvertOptions {
    std::string in;
    std::string out;
    // An unset optional keeps the encoding or line end the file was loaded with.
    std::optional<std::uint32_t> encoding;
    std::optional<std::uint32_t> lineEnd;
    std::uint32_t from = 0;
    bool yes = false;
};

void RunConvert(const ConvertOptions& options) {
    CliDocument document(options.yes ? App::Answer::Yes : App::Answer::No);
    document.Open(options.in, options.from);
    Model::CVorlithDoc& doc = document.Doc();
    // Read before SetEncoding, so the JSON can report both the loaded encoding (from) and the
    // saved one.
    const std::uint32_t loadedEncoding = doc.GetEncoding();
    if (options.encoding) doc.SetEncoding(*options.encoding);
    if (options.lineEnd) doc.SetLineEnd(*options.lineEnd);

    if (!doc.OnSaveDocument(options.out)) {
        // The save path either asked a question that was answered no, or said why it failed.
        const auto& messages = document.Ui().Messages();
        // When the Ui recorded no message there is no reason to pass on, so a generic one is used.
        if (messages.empty()) throw Failure("cannot save " + options.out);
        throw Failure(veraz::Utf16ToUtf8(messages.back().text));
    }
    // Describe runs after the save, so it reports the saved encoding and line end. Path and from
    // are added on top of those fields.
    nlohmann::json result = document.Describe();
    result["path"] = options.out;
    result["from"] = loadedEncoding;
    PrintJson(result);
}

}  // namespace

void AddConvertCommand(CLI::App& app) {
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* command = app.add_subcommand(
        "convert", "Load a file and save it in another encoding or line end, as the editor would");
    command->add_option("IN", options->in, "File to read")->required();
    command->add_option("OUT", options->out, "File to write (replaced atomically)")->required();
    command
        ->add_option("--encoding", options->encoding,
                     "Save in this encoding (1-7; default: as loaded)")
        ->check(CLI::Range(1, 7));
    command
        ->add_option("--line-end", options->lineEnd, "Save with this line end (0 CRLF, 1 CR, 2 LF)")
        ->check(CLI::Range(0, 2));
    command->add_option("--from", options->from, "Read IN as this encoding (1-7; 0 detects)")
        ->check(CLI::Range(0, 7));
    command->add_flag("--yes", options->yes,
                      "Answer yes where saving asks (read-only target, undecodable input)");
    command->callback([options] { RunConvert(*options); });
}

}  // namespace Vorlith::Cli
