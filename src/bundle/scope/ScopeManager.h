#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "src/bundle/scope/Scope.h"

// Questions about one line's stored scope segments (the children of the line's
// root scope, in column order):
//
//   const auto& root = *ScopeLineData::Get(line)->root;
//   std::u16string path = ScopeManager::GetScopeName(root, column);
//   auto end = ScopeManager::GetScope(root, column, kScopeEnd | kScopeMultiLine | kScopeKindAll);
//
// The answers are only as current as the line's last processing.
namespace Vorlith::Tool {

// In a kind mask: the segment's kind must hold every other bit of the mask.
inline constexpr std::uint32_t kScopeKindAll = 512;

struct ScopeRange {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

class ScopeManager {
public:
    // The scope path at `column`: the names of `node` and of the first child
    // holding the column, recursively, separated by single spaces. Empty when
    // nothing holds the column; zero-length markers never hold one.
    static std::u16string GetScopeName(const Model::Scope& node, std::uint32_t column);

    // The first child of `root` holding `column` whose kind passes `kindMask`:
    // any kind for mask 0; with kScopeKindAll in the mask, a kind holding all of
    // the mask's other bits; otherwise a kind sharing a bit with the mask.
    static std::shared_ptr<Model::Scope> GetScope(const Model::Scope& root, std::uint32_t column,
                                                  std::uint32_t kindMask);

    // The stretch of the line around `column` that lies between block markers:
    // it starts at the nearest block-begin or block-end marker left of the
    // column (the root's start when there is none) and ends at the nearest one
    // at or right of the column (the root's end when there is none), so
    // start <= column <= end whenever the root holds the column.
    static ScopeRange GetBlockScopeRange(const Model::Scope& root, std::uint32_t column);
};

}  // namespace Vorlith::Tool
