#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "src/tool/BatchCommand.h"
#include "src/tool/Command.h"

namespace Vorlith::Tool {

// A document's undo history: the commands done so far (before the position)
// and the undone ones that can be redone (from the position on), batches that
// collect commands into one entry, and the save point, the position at the
// last save.
//
//   ExecuteAndRecord(context, command);  // runs it, records it, marks modified
//   history.Undo(context);               // modified == position != save point
//   history.MarkSaved();                 // after a successful write
//
// Invariants (CheckInvariant): position <= number of entries; a batch is open
// exactly while the depth is above 0; the save point is a position that held
// the saved text, or kNoSavePoint once the entries leading to it were dropped.
class CommandHistory {
public:
    static constexpr std::uint32_t kNoSavePoint = UINT32_MAX;

    // Opens a batch at the outermost level; calls nest.
    void BeginBatch();
    // Closes one level; at the outermost a non-empty batch becomes one entry.
    // Without a matching BeginBatch it does nothing.
    void EndBatch();
    // Into the open batch; otherwise drops the undone entries and appends.
    void Push(std::shared_ptr<Command> command);
    void Undo(EditContext& context);
    void Redo(EditContext& context);

    void MarkSaved() { m_savePoint = m_position; }
    std::uint32_t GetSavePoint() const { return m_savePoint; }
    bool IsAtSavePoint() const { return m_position == m_savePoint; }

    std::uint32_t GetPosition() const { return m_position; }
    const std::vector<std::shared_ptr<Command>>& GetEntries() const { return m_entries; }
    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position < m_entries.size(); }
    std::uint32_t GetBatchDepth() const { return m_batchDepth; }
    bool CheckInvariant() const;

private:
    std::vector<std::shared_ptr<Command>> m_entries;
    std::uint32_t m_position = 0;
    std::uint32_t m_batchDepth = 0;
    std::shared_ptr<BatchCommand> m_openBatch;
    std::uint32_t m_savePoint = 0;  // a new or freshly loaded document matches its file
};

// Runs a new command, records it in the view's document history and marks the
// document modified: the one way editor operations change a document.
void ExecuteAndRecord(EditContext& context, std::shared_ptr<Command> command);

}  // namespace Vorlith::Tool
