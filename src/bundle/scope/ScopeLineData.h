#pragma once

#include <cstdint>
#include <memory>

#include "src/bundle/scope/Scope.h"
#include "src/model/LineData.h"

namespace Vorlith::Model {

class Line;

// The scope processor's results on one buffer line, kept under
// kLineDataScopes:
//
//   if (auto* record = ScopeLineData::Get(line)) {
//       for (const auto& segment : record->root->children) ...
//   }
//
// root covers the whole line (column 0, the line's length) and holds the
// stored segments as children, sorted by column once processing of the line
// ends. The line-start marker holds the state the line was entered with, the
// line-end marker the state the next line continues from (both with the open
// blocks). Whether the line needs processing is the line's kLineStaleScopes
// dirty bit, which processing clears.
class ScopeLineData : public LineData {
public:
    ScopeLineData();

    // The record on `line`; null when the line was never processed.
    static ScopeLineData* Get(const Line& line);
    // The record on `line`, created empty when missing.
    static ScopeLineData& Ensure(Line& line);

    // Columns follow edits until the line is processed again: a segment behind
    // an insertion moves, one around it grows; deleted units leave the segments.
    void OnTextInserted(std::uint32_t column, std::uint32_t count) override;
    void OnTextDeleted(std::uint32_t column, std::uint32_t count) override;

    std::shared_ptr<Scope> root;  // never null
    std::shared_ptr<Scope> lineStart;
    std::shared_ptr<Scope> lineEnd;
};

}  // namespace Vorlith::Model
