#include "src/bundle/scope/ScopeManager.h"

#include <algorithm>

#include "veraz/log/ozTraceProfiler.h"

namespace Vorlith::Tool {

namespace {

bool Holds(const Model::Scope& scope, std::uint32_t column) {
    return scope.column <= column && column < scope.End();
}

bool KindPasses(std::uint32_t kind, std::uint32_t mask) {
    if (mask == 0) return true;
    if (mask & kScopeKindAll) {
        const std::uint32_t wanted = mask & ~kScopeKindAll;
        return (kind & wanted) == wanted;
    }
    return (kind & mask) != 0;
}

void AppendScopeName(const Model::Scope& node, std::uint32_t column, std::u16string& path) {
    const std::u16string& name = node.GetName();
    if (!name.empty()) {
        if (!path.empty()) path += u' ';
        path += name;
    }
    for (const auto& child : node.children) {
        if (child && Holds(*child, column)) {
            AppendScopeName(*child, column, path);
            break;
        }
    }
}

}  // namespace

std::u16string ScopeManager::GetScopeName(const Model::Scope& node, std::uint32_t column) {
    veraz::TraceScope trace("ScopeManager.GetScopeName");
    std::u16string path;
    if (Holds(node, column)) AppendScopeName(node, column, path);
    return path;
}

std::shared_ptr<Model::Scope> ScopeManager::GetScope(const Model::Scope& root, std::uint32_t column,
                                                     std::uint32_t kindMask) {
    veraz::TraceScope trace("ScopeManager.GetScope");
    for (const auto& child : root.children) {
        if (child && KindPasses(child->kind, kindMask) && Holds(*child, column)) return child;
    }
    return nullptr;
}

// Block markers have no length, so they are placed by their column: a marker
// at the column closes the range on the right, as the text before it belongs
// to the stretch that ends there.
ScopeRange ScopeManager::GetBlockScopeRange(const Model::Scope& root, std::uint32_t column) {
    veraz::TraceScope trace("ScopeManager.GetBlockScopeRange");
    ScopeRange range{root.column, root.End()};
    for (const auto& child : root.children) {
        if (!child || !(child->kind & (Model::kScopeBlockBegin | Model::kScopeBlockEnd))) continue;
        // A begin marker bounds at its column, an end marker at its end: the
        // same place for a marker, which has no length.
        const std::uint32_t left =
            child->kind & Model::kScopeBlockBegin ? child->column : child->End();
        const std::uint32_t right =
            child->kind & Model::kScopeBlockEnd ? child->End() : child->column;
        if (left < column) range.start = std::max(range.start, left);
        if (right >= column) range.end = std::min(range.end, right);
    }
    return range;
}

}  // namespace Vorlith::Tool
