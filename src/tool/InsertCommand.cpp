/*
 * Redo and Undo share Run, so both fire InsertBegin and InsertEnd and report the anchored result
 * range.
 */
#include "src/tool/InsertCommand.h"

#include "src/model/Buffer.h"
#include "src/tool/RangeAnchors.h"

namespace Vorlith::Tool {

void InsertCommand::Redo(EditContext& context) { Run(context, true); }

void InsertCommand::Undo(EditContext& context) { Run(context, false); }

void InsertCommand::Run(EditContext& context, bool redo) {
    Model::Buffer& buffer = context.view->GetBuffer();
    buffer.FireBufferEvent(Model::InsertBegin, nullptr);
    {
        ScopedEditing editing(*context.view);
        // Anchors set on m_range before the change follow its ends; Read afterwards gives where it
        // lies now.
        RangeAnchors anchors(buffer, m_range.GetStart(), m_range.GetEnd());
        if (redo)
            SimpleCommand::Redo(context);
        else
            SimpleCommand::Undo(context);
        m_resultRange = anchors.Read();
    }
    buffer.FireBufferEvent(Model::InsertEnd, &m_resultRange);
}

}  // namespace Vorlith::Tool
