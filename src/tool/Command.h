#pragma once

#include "src/tool/EditContext.h"

namespace Vorlith::Tool {

// An undoable change to a document. Do runs it the first time (the same as
// Redo); Undo reverts it; Dump writes it to the command log channel.
// Commands are owned by shared pointers: by the history, or by a batch.
class Command {
public:
    virtual ~Command() = default;

    virtual void Do(EditContext& context) { Redo(context); }
    virtual void Redo(EditContext& context) = 0;
    virtual void Undo(EditContext& context) = 0;
    virtual void Dump() const = 0;
};

}  // namespace Vorlith::Tool
