#pragma once

#include <memory>

#include "src/model/BufferCommand.h"
#include "src/tool/Command.h"

namespace Vorlith::Tool {

// A list of edit records with the caret before and after them. Redo applies
// the records and restores the caret after; Undo applies their inverse
// (built afresh every time, the records themselves never change) and
// restores the caret before. Both hold the view's update lock.
//
//   auto command = std::make_shared<SimpleCommand>();
//   command->AddRecord(MakeBufferCommand(BufferCommandKind::Insert, {0, 0}, u"x"));
//   command->SetCaretBefore(view.GetCaretState());
//   command->SetCaretAfter(after);
//   ExecuteAndRecord(context, command);
class SimpleCommand : public Command {
public:
    void AddRecord(std::shared_ptr<Model::BufferCommand> record) {
        m_records.push_back(std::move(record));
    }
    const Model::BufferCommandList& GetRecords() const { return m_records; }

    const CaretState& GetCaretBefore() const { return m_caretBefore; }
    void SetCaretBefore(const CaretState& state) { m_caretBefore = state; }
    const CaretState& GetCaretAfter() const { return m_caretAfter; }
    void SetCaretAfter(const CaretState& state) { m_caretAfter = state; }

    void Redo(EditContext& context) override;
    void Undo(EditContext& context) override;
    // "<SimpleCommand>" with one "<BufferCommand>" block per record, on the
    // command channel when it is on.
    void Dump() const override;

private:
    Model::BufferCommandList m_records;
    CaretState m_caretBefore;
    CaretState m_caretAfter;
};

}  // namespace Vorlith::Tool
