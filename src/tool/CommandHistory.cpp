/*
 * Entries before m_position count as done and those from it on as redoable; nested BeginBatch and
 * EndBatch gather pushes into one BatchCommand, recorded when the outermost level closes. Undo and
 * Redo set the view's modified flag from the save point.
 */
#include "src/tool/CommandHistory.h"

namespace Vorlith::Tool {

void CommandHistory::BeginBatch() {
    if (m_batchDepth == 0) m_openBatch = std::make_shared<BatchCommand>();
    ++m_batchDepth;
}

void CommandHistory::EndBatch() {
    if (m_batchDepth == 0) return;
    if (--m_batchDepth > 0) return;
    // The batch leaves m_openBatch before Push, so with depth 0 Push records it as one entry; an
    // empty batch leaves none.
    std::shared_ptr<BatchCommand> batch = std::move(m_openBatch);
    m_openBatch = nullptr;
    if (batch && !batch->IsEmpty()) Push(std::move(batch));
}

void CommandHistory::Push(std::shared_ptr<Command> command) {
    if (m_openBatch && m_batchDepth > 0) {
        m_openBatch->Add(std::move(command));
        return;
    }
    // The saved text can never come back once the entries leading to it are gone.
    if (m_savePoint != kNoSavePoint && m_savePoint > m_position) m_savePoint = kNoSavePoint;
    // With 5 entries saved at 5 and undone to 3, a push keeps entries 0 to 2 plus the new one:
    // position 4, no save point.
    m_entries.resize(m_position);
    m_entries.push_back(std::move(command));
    ++m_position;
}

void CommandHistory::Undo(EditContext& context) {
    if (m_position > 0) {
        --m_position;
        m_entries[m_position]->Undo(context);
    }
    // Refreshed even when nothing was undone.
    context.view->SetModified(m_position != m_savePoint);
}

void CommandHistory::Redo(EditContext& context) {
    if (m_position < m_entries.size()) {
        m_entries[m_position]->Redo(context);
        ++m_position;
    }
    context.view->SetModified(m_position != m_savePoint);
}

bool CommandHistory::CheckInvariant() const {
    if (m_position > m_entries.size()) return false;
    if ((m_batchDepth > 0) != (m_openBatch != nullptr)) return false;
    return m_savePoint == kNoSavePoint || m_savePoint <= m_entries.size();
}

void ExecuteAndRecord(EditContext& context, std::shared_ptr<Command> command) {
    command->Do(context);
    context.view->GetHistory().Push(std::move(command));
    context.view->SetModified(true);
}

}  // namespace Vorlith::Tool
