/*
 * Keeps a range's two ends as buffer anchors, so that edits made while a command runs move them,
 * and reads them back as an EditRange. The anchors exist from construction to destruction.
 */
#include "src/tool/RangeAnchors.h"

#include <algorithm>

#include "src/model/Buffer.h"

namespace Vorlith::Tool {

RangeAnchors::RangeAnchors(Model::Buffer& buffer, Model::BufferPosition start,
                           Model::BufferPosition end)
    : m_buffer(buffer), m_placedStart(start) {
    // An empty buffer gets no anchors; Read then falls back to the clamped start, which is 0:0.
    if (m_buffer.GetLineCount() == 0) return;
    m_start = m_buffer.AddAnchor(Clamp(start), false);
    m_end = m_buffer.AddAnchor(Clamp(end), true);
}

RangeAnchors::~RangeAnchors() {
    if (m_start) m_buffer.RemoveAnchor(m_start);
    if (m_end) m_buffer.RemoveAnchor(m_end);
}

Model::BufferPosition RangeAnchors::Clamp(Model::BufferPosition position) const {
    const std::uint32_t count = m_buffer.GetLineCount();
    if (count == 0) return {0, 0};
    position.line = std::min(position.line, count - 1);
    const Model::Line* line = m_buffer.GetLine(position.line);
    position.column = std::min(position.column, line->GetLength() - 1);
    return position;
}

EditRange RangeAnchors::Read() const {
    std::optional<Model::BufferPosition> start, end;
    if (m_start) start = m_buffer.GetAnchorPosition(*m_start);
    if (m_end) end = m_buffer.GetAnchorPosition(*m_end);
    // A missing end borrows the other one, and if both are missing the range collapses to where
    // the start was placed.
    if (!start) start = end ? *end : Clamp(m_placedStart);
    if (!end) end = start;
    return EditRange{1, start->line, start->column, end->line, end->column};
}

}  // namespace Vorlith::Tool
