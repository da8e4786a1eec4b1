/*
 * Deletes through SimpleCommand and brackets each run with buffer events fired outside the editing
 * guard; Undo anchors the reinsertion to report where the text returned.
 */
#include "src/tool/DeleteCommand.h"

#include "src/model/Buffer.h"
#include "src/tool/RangeAnchors.h"

namespace Vorlith::Tool {

void DeleteCommand::Redo(EditContext& context) {
    Model::Buffer& buffer = context.view->GetBuffer();
    buffer.FireBufferEvent(Model::DeleteBegin, nullptr);
    {
        ScopedEditing editing(*context.view);
        SimpleCommand::Redo(context);
    }
    const Model::BufferPosition caret = GetCaretAfter().GetCaret();
    // Kept in a member so DeleteEnd's payload pointer refers to the command's own data.
    m_deletedAt = {caret.line, caret.column};
    buffer.FireBufferEvent(Model::DeleteEnd, m_deletedAt.data());
}

void DeleteCommand::Undo(EditContext& context) {
    Model::Buffer& buffer = context.view->GetBuffer();
    buffer.FireBufferEvent(Model::InsertBegin, nullptr);
    {
        ScopedEditing editing(*context.view);
        const Model::BufferPosition caret = GetCaretAfter().GetCaret();
        // Both anchors start at the caret left by the deletion; Read after reinsertion gives the
        // InsertEnd range.
        RangeAnchors anchors(buffer, caret, caret);
        SimpleCommand::Undo(context);
        m_undoRange = anchors.Read();
    }
    buffer.FireBufferEvent(Model::InsertEnd, &m_undoRange);
}

}  // namespace Vorlith::Tool
