#pragma once

#include <cstdint>
#include <memory>

#include "src/bundle/scope/Scope.h"

namespace Vorlith::Bundle {
class PatternSearch;
class Rule;
}  // namespace Vorlith::Bundle

namespace Vorlith::Model {

class Line;

// One begin/end pair of a grammar rule as found in a buffer: where it opens,
// where it closes (once it has), and the state inside it. Segments point at
// the innermost block they lie in, and through the parents every open block.
//
// The block refers to its markers weakly: they belong to the records of the
// lines that hold them and die when those lines are re-processed or deleted. A
// block whose begin marker (or, once closed, end scope) has gone is stale, and
// so are its line pointers.
class ScopeBlock {
public:
    // Whether both markers are still stored (the end one only once closed).
    bool IsAlive() const {
        return !beginMarker.expired() && (!closed || !endMarker.expired());
    }
    // Whether the block has closed and both its markers are still stored.
    bool IsComplete() const { return closed && IsAlive(); }

    std::weak_ptr<Scope> beginMarker;  // kind kScopeBlockBegin, at the end of the begin match
    Line* beginLine = nullptr;
    // The kScopeBlockEnd marker at the start of the end match. (The end match
    // itself may be stored as several capture segments, so the marker stands for it.)
    std::weak_ptr<Scope> endMarker;
    Line* endLine = nullptr;
    std::uint32_t endColumn = 0;       // just after the end match
    bool closed = false;
    const Bundle::Rule* rule = nullptr;
    ScopePath path;                    // the path inside: the path outside plus the rule's name
    std::int32_t depth = 0;            // the depth inside
    // The block that was open around this one when it began; null at the top.
    std::shared_ptr<ScopeBlock> parent;
    // The end expression this block closes on (the rule's end with the begin
    // match's back-references filled in).
    std::shared_ptr<Bundle::PatternSearch> endSearch;
};

}  // namespace Vorlith::Model
