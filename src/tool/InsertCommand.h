#pragma once

#include "src/tool/SimpleCommand.h"

namespace Vorlith::Tool {

// A command that inserts text. Around each run it fires InsertBegin and
// InsertEnd (with the result range) on the buffer signal, holds the view's
// editing guard, and follows its range with two anchors so that the result
// range tells where the range lies afterwards.
class InsertCommand : public SimpleCommand {
public:
    const EditRange& GetRange() const { return m_range; }
    void SetRange(const EditRange& range) { m_range = range; }
    // Where the range lay after the last Redo or Undo.
    const EditRange& GetResultRange() const { return m_resultRange; }

    void Redo(EditContext& context) override;
    void Undo(EditContext& context) override;

private:
    void Run(EditContext& context, bool redo);

    EditRange m_range;
    EditRange m_resultRange;
};

}  // namespace Vorlith::Tool
