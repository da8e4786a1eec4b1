#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "src/bundle/scope/Scope.h"
#include "src/bundle/scope/ScopeBlock.h"

namespace Vorlith::Bundle {
class Language;
class PatternSearch;
class Rule;
}  // namespace Vorlith::Bundle

namespace Vorlith::Model {
class Buffer;
class Line;
class ScopeLineData;
}  // namespace Vorlith::Model

namespace Vorlith::Tool {

// An open rule: the root or a begin/end rule with the end expression its
// block closes on.
struct ScopeStackEntry {
    Bundle::Rule* rule = nullptr;
    std::shared_ptr<Bundle::PatternSearch> endSearch;  // null for the root
    std::int64_t anchorBefore = -1;   // the anchor to go back to when the block closes
    bool beginReachedLineEnd = false; // the begin match ran to the end of its line
};

// The state of one processing run. The rule stack, block stack, path and
// depth carry from line to line; the rest describes the current line and step.
struct ScopeProcessContext {
    Model::Buffer* buffer = nullptr;
    Model::Line* line = nullptr;
    Model::ScopeLineData* record = nullptr;  // the current line's results
    const char16_t* text = nullptr;          // the searched text: the line and its line feed
    std::uint32_t lineLength = 0;            // length of the searched text
    std::uint32_t position = 0;
    std::uint32_t regionEnd = 0;             // where this line's processing stops

    // The earliest candidate of the current step.
    std::uint32_t bestStart = 0;
    std::uint32_t bestEnd = 0;
    Bundle::Rule* bestRule = nullptr;
    bool bestOpensBlock = false;
    std::shared_ptr<Bundle::PatternSearch> bestEndSearch;  // what a begin candidate closes on

    const Bundle::Language* language = nullptr;  // the document's grammar ("$base")
    std::vector<ScopeStackEntry> ruleStack;      // the root, then one entry per open block
    std::shared_ptr<Model::Scope> pendingScope;
    Model::ScopePath path;                       // never null
    std::vector<Model::ScopePath> pathStack;     // the paths before each append, to restore
    std::vector<std::shared_ptr<Model::ScopeBlock>> blockStack;
    bool output = true;
    std::int32_t minimumDepth = 0;
    std::int32_t depth = 0;
    std::uint64_t rulesTried = 0;
    int stop = 0;

    std::size_t baseRules = 1;        // rules on the stack below any block of this run
    std::uint64_t textStamp = 0;      // identifies the searched text of this line
    std::uint32_t stepsInPlace = 0;   // steps since the position last moved
    // Where \G matches: the end of the innermost block's begin match on its
    // line, column 0 of the lines after a begin match that reached the line's
    // end, and nowhere (-1) else.
    std::int64_t anchor = -1;
};

}  // namespace Vorlith::Tool
