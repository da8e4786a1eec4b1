#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "src/bundle/BundleTraits.h"
#include "src/bundle/KeyEquivalent.h"
#include "src/bundle/scope/ScopeSelector.h"

namespace Vorlith::Tool {
class PListDict;
}

namespace Vorlith::Bundle {

// What is saved before the command runs.
enum class BeforeRunningCommand : std::uint32_t { kNop, kSaveActiveFile, kSaveModifiedFiles };
// What the script reads on standard input.
enum class CommandInput : std::uint32_t { kNone, kSelection, kDocument };
// The input to take when the chosen one is not there.
enum class FallbackInput : std::uint32_t { kDocument, kLine, kWord, kCharacter, kScope, kNone };
// Where the script's standard output goes.
enum class CommandOutput : std::uint32_t {
    kDiscard,
    kReplaceSelectedText,
    kReplaceDocument,
    kAfterSelectedText,
    kInsertAsSnippet,
    kShowAsHTML,
    kShowAsTooltip,
    kOpenAsNewDocument,
};

// The file texts of each enumeration, indexed by value.
std::span<const std::u16string_view> BeforeRunningCommandNames();
std::span<const std::u16string_view> CommandInputNames();
std::span<const std::u16string_view> FallbackInputNames();
std::span<const std::u16string_view> CommandOutputNames();

// Each gives the value whose text equals `text` exactly, or the default
// (nop, none, none, discard) for any other text.
BeforeRunningCommand ParseBeforeRunningCommand(std::u16string_view text);
CommandInput ParseCommandInput(std::u16string_view text);
FallbackInput ParseFallbackInput(std::u16string_view text);
CommandOutput ParseCommandOutput(std::u16string_view text);

// A command file of a bundle's "Commands" folder: a shell script with what it
// reads and where its output goes.
class Command : public BundleItem {
public:
    BundleItemKind Kind() const override { return BundleItemKind::kCommand; }

    std::u16string script;  // key "command"
    Tool::ScopeSelector scope;
    KeyEquivalent keyEquivalent;
    BeforeRunningCommand beforeRunningCommand = BeforeRunningCommand::kNop;
    CommandInput input = CommandInput::kNone;
    FallbackInput fallbackInput = FallbackInput::kNone;
    CommandOutput output = CommandOutput::kDiscard;
    std::u16string bundleUUID;
};

// Reads the keys of a command file's root dictionary; other keys are ignored,
// and a value that is not a string reads as empty text. Never null.
std::shared_ptr<Command> LoadCommand(const Tool::PListDict& root);

}  // namespace Vorlith::Bundle
