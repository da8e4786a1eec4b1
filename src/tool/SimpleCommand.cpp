/*
 * Replays or reverts a stored list of buffer edit records on the context's view, and logs them.
 * Redo and Undo each hold a ScopedUpdateLock across both the buffer change and the caret restore.
 * They set the caret only after the records are applied.
 */
#include "src/tool/SimpleCommand.h"

#include "src/model/Buffer.h"
#include "veraz/Utf.h"
#include "veraz/log/ozLog.h"

namespace Vorlith::Tool {

void SimpleCommand::Redo(EditContext& context) {
    ScopedUpdateLock lock(*context.view);
    context.view->GetBuffer().Apply(m_records);
    context.view->SetCaretState(m_caretAfter);
}

void SimpleCommand::Undo(EditContext& context) {
    ScopedUpdateLock lock(*context.view);
    // The inverse is built on every Undo, so m_records stays in forward order for the next Redo.
    context.view->GetBuffer().Apply(Model::BuildInverse(m_records));
    context.view->SetCaretState(m_caretBefore);
}

void SimpleCommand::Dump() const {
    constexpr int kChannel = veraz::kLogCommands;
    // Returning early when the channel is off skips the UTF-8 conversion of each record's text.
    if (!veraz::LogEnabled(kChannel)) return;
    veraz::LogWriteLine(kChannel, u"<SimpleCommand>");
    veraz::LogIndent(kChannel);
    for (const auto& record : m_records) {
        veraz::LogWriteLine(kChannel, u"<BufferCommand>");
        veraz::LogIndent(kChannel);
        veraz::LogWriteFormat(kChannel, "Command = %s", Model::BufferCommandKindName(record->kind));
        veraz::LogWriteFormat(kChannel, "   Text = %s", veraz::Utf16ToUtf8(record->text).c_str());
        veraz::LogWriteFormat(kChannel, "OldText = %s",
                              veraz::Utf16ToUtf8(record->oldText).c_str());
        veraz::LogWriteFormat(kChannel, " Cursor = %u:%u", record->line, record->column);
        veraz::LogUnindent(kChannel);
        veraz::LogWriteLine(kChannel, u"</BufferCommand>");
    }
    veraz::LogUnindent(kChannel);
    veraz::LogWriteLine(kChannel, u"</SimpleCommand>");
}

}  // namespace Vorlith::Tool
