#include "src/bundle/scope/ScopeLineData.h"

#include <algorithm>

#include "src/model/Line.h"

namespace Vorlith::Model {

ScopeLineData::ScopeLineData() : root(std::make_shared<Scope>()) {}

ScopeLineData* ScopeLineData::Get(const Line& line) {
    return line.GetData<ScopeLineData>(kLineDataScopes);
}

ScopeLineData& ScopeLineData::Ensure(Line& line) {
    if (ScopeLineData* record = Get(line)) return *record;
    auto record = std::make_unique<ScopeLineData>();
    ScopeLineData& result = *record;
    line.SetData(kLineDataScopes, std::move(record));
    return result;
}

void ScopeLineData::OnTextInserted(std::uint32_t column, std::uint32_t count) {
    root->length += count;
    // The segment holding the unit before the insertion takes the new text (at
    // column 0: the segment at the start); everything at or behind the column moves.
    const Scope* grows = nullptr;
    for (const auto& segment : root->children) {
        if (segment->length == 0) continue;
        if (column == 0 ? segment->column == 0
                        : segment->column < column && segment->End() >= column) {
            grows = segment.get();
            break;
        }
    }
    for (const auto& segment : root->children) {
        if (segment.get() == grows)
            segment->length += count;
        else if (segment->column >= column)
            segment->column += count;
    }
}

void ScopeLineData::OnTextDeleted(std::uint32_t column, std::uint32_t count) {
    const std::uint32_t end = column + count;
    root->length -= std::min(root->length, count);
    auto& children = root->children;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Scope& segment = *children[i];
        const std::uint32_t start = segment.column;
        const std::uint32_t stop = segment.End();
        // What remains of [start, stop) outside [column, end), shifted left.
        const std::uint32_t before = start < column ? std::min(stop, column) - start : 0;
        const std::uint32_t after = stop > end ? stop - std::max(start, end) : 0;
        const bool hadText = segment.length > 0;
        segment.column = start <= column ? start : std::max(start, end) - count;
        segment.length = before + after;
        // A segment whose text was all deleted is gone; markers stay.
        if (hadText && segment.length == 0) continue;
        children[kept++] = std::move(children[i]);
    }
    children.resize(kept);
}

}  // namespace Vorlith::Model
