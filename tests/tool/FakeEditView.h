#pragma once

#include <memory>

#include "src/model/Buffer.h"
#include "src/model/NestingGuard.h"
#include "src/tool/CommandHistory.h"
#include "src/tool/EditContext.h"

// A view for commands without a window: one document's buffer and history,
// the two nesting guards, a caret state and the modified flag. It counts the
// refreshes that releasing the update lock causes.
class FakeEditView : public Vorlith::Tool::IEditView {
public:
    explicit FakeEditView(
        std::shared_ptr<Vorlith::Model::Buffer> buffer =
            std::make_shared<Vorlith::Model::Buffer>(Vorlith::Model::Buffer::kNewDocument))
        : buffer(std::move(buffer)) {}

    Vorlith::Model::Buffer& GetBuffer() override { return *buffer; }
    Vorlith::Tool::CommandHistory& GetHistory() override { return history; }
    void LockUpdate() override { updateLock.Enter(); }
    void UnlockUpdate() override {
        if (updateLock.Leave()) ++refreshes;
    }
    void BeginEditing() override { editing.Enter(); }
    void EndEditing() override { editing.Leave(); }
    Vorlith::Tool::CaretState GetCaretState() const override { return caret; }
    void SetCaretState(const Vorlith::Tool::CaretState& state) override { caret = state; }
    bool IsModified() const override { return modified; }
    void SetModified(bool value) override { modified = value; }

    Vorlith::Tool::EditContext& Context() { return context; }

    std::shared_ptr<Vorlith::Model::Buffer> buffer;
    Vorlith::Tool::CommandHistory history;
    Vorlith::Model::NestingGuard updateLock;
    Vorlith::Model::NestingGuard editing;
    int refreshes = 0;
    Vorlith::Tool::CaretState caret;
    bool modified = false;
    Vorlith::Tool::EditContext context{this};
};
