#pragma once

#include <memory>
#include <vector>

#include "src/tool/Command.h"

namespace Vorlith::Tool {

// Commands that undo and redo as one, under one update lock: Redo runs them
// in order, Undo from last to first.
class BatchCommand : public Command {
public:
    void Add(std::shared_ptr<Command> command) { m_commands.push_back(std::move(command)); }
    const std::vector<std::shared_ptr<Command>>& GetCommands() const { return m_commands; }
    bool IsEmpty() const { return m_commands.empty(); }

    void Redo(EditContext& context) override;
    void Undo(EditContext& context) override;
    void Dump() const override;

private:
    std::vector<std::shared_ptr<Command>> m_commands;
};

}  // namespace Vorlith::Tool
