#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorlith::Model {

class ScopeBlock;

// Open blocks, outermost first.
using ScopeBlockList = std::vector<std::shared_ptr<ScopeBlock>>;

// A scope path: scope names separated by single spaces, outermost first
// ("source.ruby meta.function.ruby entity.name.function.ruby"). Paths are
// shared: every segment made under the same path holds the same string.
using ScopePath = std::shared_ptr<const std::u16string>;

// Kind bits of a Scope.
inline constexpr std::uint32_t kScopeBegin = 1;        // begin match of a block
inline constexpr std::uint32_t kScopeEnd = 2;          // end match of a block
inline constexpr std::uint32_t kScopePlain = 4;        // text no rule matched, in the current path
inline constexpr std::uint32_t kScopeBlockBegin = 8;   // marker at the end of a begin match
inline constexpr std::uint32_t kScopeBlockEnd = 16;    // marker at the start of an end match
inline constexpr std::uint32_t kScopeMultiLine = 32;   // on the begin marker and end match of a
                                                       // block that spans lines
inline constexpr std::uint32_t kScopeLineStart = 64;   // the state a line starts in
inline constexpr std::uint32_t kScopeLineEnd = 128;    // the state the next line continues from
inline constexpr std::uint32_t kScopeMatch = 256;      // match of a single-match rule
inline constexpr std::uint32_t kScopeCapture = 0;      // capture, before it is flattened

// One segment of a line's text with its full scope path, or a zero-length
// marker. The scope processor stores a line's segments as the children of the
// line's root scope (ScopeLineData); they cover the line without overlapping,
// in column order, and every one carries its full path, so a reader never
// needs the segments around it:
//
//   for (const auto& segment : record->root->children)
//       if (segment->length > 0) Paint(segment->column, segment->length, segment->GetName());
//
// Columns count UTF-16 units. Markers (length 0) carry the path outside the
// block they mark; the line-start and line-end markers are kept apart from the
// children, on the line's record.
class Scope {
public:
    Scope() = default;
    Scope(ScopePath name, std::uint32_t column, std::uint32_t length, std::int32_t depth,
          std::uint32_t kind)
        : name(std::move(name)), column(column), length(length), depth(depth), kind(kind) {}

    // The path; empty (never null) when none was given.
    const std::u16string& GetName() const;
    std::uint32_t End() const { return column + length; }
    // The open blocks of a line-start or line-end marker, outermost first (its
    // block and the blocks around it); empty for other segments.
    ScopeBlockList GetOpenBlocks() const;

    // Full path of the segment (a capture waiting inside its match already
    // holds the path it will be stored with).
    ScopePath name;
    std::uint32_t column = 0;
    std::uint32_t length = 0;
    // 0 outside any block, 10 more for each open block, and 10 more for each
    // level of capture flattening; re-processing a block keeps what lies below it.
    std::int32_t depth = 0;
    std::uint32_t kind = 0;
    // Captures of a match until it is stored; on a line's root: the stored segments.
    std::vector<std::shared_ptr<Scope>> children;
    // The innermost block open when the segment was made; null outside any block.
    // On the line-start and line-end markers it stands for all open blocks: each
    // block knows the one around it (GetOpenBlocks), so deep nesting costs no
    // copies per line.
    std::shared_ptr<ScopeBlock> block;
    // On a line's root: the children are in column order.
    bool sorted = false;
};

}  // namespace Vorlith::Model
