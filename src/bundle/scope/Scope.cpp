/*
 * Reads a segment's path and rebuilds the open blocks of line markers.
 */
#include "src/bundle/scope/Scope.h"

#include <algorithm>

#include "src/bundle/scope/ScopeBlock.h"

namespace Vorlith::Model {

const std::u16string& Scope::GetName() const {
    // A static empty string keeps the returned reference valid.
    static const std::u16string empty;
    return name ? *name : empty;
}

ScopeBlockList Scope::GetOpenBlocks() const {
    ScopeBlockList blocks;
    if ((kind & (kScopeLineStart | kScopeLineEnd)) == 0) return blocks;
    for (std::shared_ptr<ScopeBlock> open = block; open; open = open->parent) blocks.push_back(open);
    // The parent walk yields innermost first.
    std::reverse(blocks.begin(), blocks.end());
    return blocks;
}

}  // namespace Vorlith::Model
