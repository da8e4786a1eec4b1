/*
 * Adds the plist subcommand, which works in one of two directions. By default it loads a property
 * list and prints its root dictionary as the bundle editor's JSON text. With --from-json it parses
 * a JSON file and writes the matching property list to OUT. The callback checks that OUT and
 * --from-json are given together before choosing a direction.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "src/cli/CliOutput.h"
#include "src/cli/Subcommands.h"
#include "src/tool/JsonParser.h"
#include "src/tool/JsonWriter.h"
#include "src/tool/plist/PListLoader.h"
#include "src/tool/plist/PListWriter.h"
#include "veraz/Utf.h"
#include "veraz/ozMappedFile.h"

namespace Vorlith::Cli {

namespace {

struct PlistOptions {
    std::string file;
    std::string out;
    bool fromJson = false;
};

// The root dictionary as the bundle editor's JSON text.
void PrintAsJson(const std::string& file) {
    // A null result from the conversion is reported as not a property list.
    auto object = Tool::PListToJson(Tool::PListLoader().Load(file));
    if (!object) throw Failure("not a property list: " + file);
    std::cout << veraz::Utf16ToUtf8(Tool::Write(*object)) << '\n';
}

void ConvertFromJson(const std::string& file, const std::string& out) {
    veraz::ozMappedFile mapped;
    if (!mapped.Open(file)) throw Failure("cannot read " + file);
    std::unique_ptr<Tool::JsonObject> object;
    try {
        // The mapped bytes are decoded from UTF-8 before parsing. A syntax error becomes a Failure
        // naming the file and the offset the parser reports.
        object = Tool::JsonParser::Parse(veraz::Utf8ToUtf16(mapped.View()));
    } catch (const Tool::JsonParserSyntaxError& e) {
        throw Failure(file + ": " + e.what() + " (character " + std::to_string(e.Offset()) + ")");
    }
    // Parse can return null without throwing, which is reported separately.
    if (!object) throw Failure("no JSON object in " + file);
    if (!Tool::WritePListFile(out, *Tool::JsonToPList(*object))) {
        throw Failure("cannot write " + out);
    }
}

}  // namespace

void AddPlistCommand(CLI::App& app) {
    auto options = std::make_shared<PlistOptions>();
    CLI::App* command = app.add_subcommand(
        "plist",
        "Print a property list's root dictionary as JSON, or convert JSON to a property list");
    command->add_option("FILE", options->file, "Property list (or JSON text with --from-json)")
        ->required();
    command->add_option("OUT", options->out, "Property list to write (with --from-json)");
    command->add_flag("--from-json", options->fromJson, "Convert the JSON text FILE into OUT");
    command->callback([options] {
        // The test fails when exactly one of the two is given. --from-json without OUT, or OUT
        // without the flag, both raise a validation error.
        if (options->fromJson != !options->out.empty()) {
            throw CLI::ValidationError("OUT", "is given exactly when --from-json is");
        }
        if (options->fromJson) {
            ConvertFromJson(options->file, options->out);
        } else {
            PrintAsJson(options->file);
        }
    });
}

}  // namespace Vorlith::Cli
