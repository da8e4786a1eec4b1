#pragma once

#include <array>
#include <cstdint>

#include "src/tool/SimpleCommand.h"

namespace Vorlith::Tool {

// A command that deletes text. Redo fires DeleteBegin and DeleteEnd (with the
// line and column of the caret after); Undo reinserts, so it fires
// InsertBegin and InsertEnd with the range the reinserted text occupies.
class DeleteCommand : public SimpleCommand {
public:
    void Redo(EditContext& context) override;
    void Undo(EditContext& context) override;

    // Where the text reinserted by the last Undo lies.
    const EditRange& GetUndoRange() const { return m_undoRange; }

private:
    std::array<std::uint32_t, 2> m_deletedAt{};  // line, column
    EditRange m_undoRange;
};

}  // namespace Vorlith::Tool
