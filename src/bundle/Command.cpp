/*
 * Maps the text values of a command file to the command enumerations, and reads a command's root
 * dictionary into a Command. Each name table is indexed by enumeration value, and ParseName turns
 * the position of an exact match into that value. The span accessors expose the same tables.
 * LoadCommand fills each field from its key and leaves the defaults for keys that are absent.
 */
#include "src/bundle/Command.h"

#include <algorithm>

#include "src/tool/plist/PListItem.h"

namespace Vorlith::Bundle {

namespace {

// The order of each table must match the declaration of its enumeration, because the index is cast
// to the value. Reordering a table alone changes what every text parses to.
constexpr std::u16string_view kBeforeRunningCommandNames[] = {u"nop", u"saveActiveFile",
                                                              u"saveModifiedFiles"};
constexpr std::u16string_view kInputNames[] = {u"none", u"selection", u"document"};
// Here document comes first and none last, matching FallbackInput: document parses to kDocument
// (0) and none to kNone (5).
constexpr std::u16string_view kFallbackInputNames[] = {u"document",  u"line",  u"word",
                                                       u"character", u"scope", u"none"};
constexpr std::u16string_view kOutputNames[] = {
    u"discard",         u"replaceSelectedText", u"replaceDocument", u"afterSelectedText",
    u"insertAsSnippet", u"showAsHTML",          u"showAsTooltip",   u"openAsNewDocument",
};

// Linear search with exact, case-sensitive comparison. For example, selection sits at index 1 of
// kInputNames and gives CommandInput::kSelection, while Selection gives the fallback.
template <typename Enum, std::size_t N>
Enum ParseName(const std::u16string_view (&names)[N], std::u16string_view text, Enum fallback) {
    const auto found = std::find(std::begin(names), std::end(names), text);
    if (found == std::end(names)) return fallback;
    return static_cast<Enum>(found - std::begin(names));
}

}  // namespace

std::span<const std::u16string_view> BeforeRunningCommandNames() {
    return kBeforeRunningCommandNames;
}
std::span<const std::u16string_view> CommandInputNames() { return kInputNames; }
std::span<const std::u16string_view> FallbackInputNames() { return kFallbackInputNames; }
std::span<const std::u16string_view> CommandOutputNames() { return kOutputNames; }

BeforeRunningCommand ParseBeforeRunningCommand(std::u16string_view text) {
    return ParseName(kBeforeRunningCommandNames, text, BeforeRunningCommand::kNop);
}
CommandInput ParseCommandInput(std::u16string_view text) {
    return ParseName(kInputNames, text, CommandInput::kNone);
}
FallbackInput ParseFallbackInput(std::u16string_view text) {
    return ParseName(kFallbackInputNames, text, FallbackInput::kNone);
}
CommandOutput ParseCommandOutput(std::u16string_view text) {
    return ParseName(kOutputNames, text, CommandOutput::kDiscard);
}

// A key that appears twice keeps the later value. keyEquivalent is parsed even when empty, which
// gives an invalid result with no key.
std::shared_ptr<Command> LoadCommand(const Tool::PListDict& root) {
    auto command = std::make_shared<Command>();
    for (const auto& pair : root.Pairs()) {
        if (!pair) continue;
        const std::u16string& key = pair->Key();
        const std::u16string& text = Tool::GetString(pair->Value());
        if (key == u"name") {
            command->name = text;
        } else if (key == u"command") {
            command->script = text;
        } else if (key == u"scope") {
            command->scope = Tool::ParseSelector(text);
        } else if (key == u"keyEquivalent") {
            command->keyEquivalent = ParseKeyEquivalent(text);
        } else if (key == u"beforeRunningCommand") {
            command->beforeRunningCommand = ParseBeforeRunningCommand(text);
        } else if (key == u"input") {
            command->input = ParseCommandInput(text);
        } else if (key == u"fallbackInput") {
            command->fallbackInput = ParseFallbackInput(text);
        } else if (key == u"output") {
            command->output = ParseCommandOutput(text);
        } else if (key == u"bundleUUID") {
            command->bundleUUID = text;
        } else if (key == u"uuid") {
            command->uuid = text;
        }
    }
    return command;
}

}  // namespace Vorlith::Bundle
