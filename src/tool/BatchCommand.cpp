/*
 * Runs the batch's commands under one update lock, so the view does not repaint for each command.
 */
#include "src/tool/BatchCommand.h"

namespace Vorlith::Tool {

void BatchCommand::Redo(EditContext& context) {
    ScopedUpdateLock lock(*context.view);
    for (const auto& command : m_commands) command->Redo(context);
}

void BatchCommand::Undo(EditContext& context) {
    ScopedUpdateLock lock(*context.view);
    // Last first: each later command ran on the text its predecessors left.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) (*it)->Undo(context);
}

void BatchCommand::Dump() const {
    for (const auto& command : m_commands) command->Dump();
}

}  // namespace Vorlith::Tool
