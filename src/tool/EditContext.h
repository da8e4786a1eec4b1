#pragma once

#include <array>
#include <cstdint>

#include "src/model/BufferPosition.h"

namespace Vorlith::Model {
class Buffer;
}

namespace Vorlith::Tool {

class CommandHistory;

// The view's caret and selection, copied as a whole. The view decides what
// the words mean, except the first two: the caret's column, then its line.
struct CaretState {
    std::array<std::uint32_t, 8> words{};

    Model::BufferPosition GetCaret() const { return {words[0], words[1]}; }
    void SetCaret(Model::BufferPosition caret) {
        words[0] = caret.column;
        words[1] = caret.line;
    }
    friend bool operator==(const CaretState&, const CaretState&) = default;
};

// A range of text: kind (1 for an ordinary range), start line and column, end line and column.
struct EditRange {
    std::uint32_t kind = 1;
    std::uint32_t startLine = 0;
    std::uint32_t startColumn = 0;
    std::uint32_t endLine = 0;
    std::uint32_t endColumn = 0;

    Model::BufferPosition GetStart() const { return {startColumn, startLine}; }
    Model::BufferPosition GetEnd() const { return {endColumn, endLine}; }
    friend bool operator==(const EditRange&, const EditRange&) = default;
};

// What a command needs from the view it runs on. The editor view implements
// it; tests use a fake.
class IEditView {
public:
    virtual ~IEditView() = default;

    // The buffer and the history of the view's document.
    virtual Model::Buffer& GetBuffer() = 0;
    virtual CommandHistory& GetHistory() = 0;

    // Update lock: a nesting guard; while held the view does not repaint for
    // every notification, and releasing the outermost level refreshes it.
    virtual void LockUpdate() = 0;
    virtual void UnlockUpdate() = 0;
    // Editing guard: a second nesting guard telling the view's own listeners
    // that a command is running.
    virtual void BeginEditing() = 0;
    virtual void EndEditing() = 0;

    virtual CaretState GetCaretState() const = 0;
    virtual void SetCaretState(const CaretState& state) = 0;

    // The document's modified flag.
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
};

// Passed to every command operation.
struct EditContext {
    IEditView* view = nullptr;
};

// Holds the view's update lock for a scope, also when an edit raises.
class ScopedUpdateLock {
public:
    explicit ScopedUpdateLock(IEditView& view) : m_view(view) { m_view.LockUpdate(); }
    ~ScopedUpdateLock() { m_view.UnlockUpdate(); }
    ScopedUpdateLock(const ScopedUpdateLock&) = delete;
    ScopedUpdateLock& operator=(const ScopedUpdateLock&) = delete;

private:
    IEditView& m_view;
};

// Holds the view's editing guard for a scope, also when an edit raises.
class ScopedEditing {
public:
    explicit ScopedEditing(IEditView& view) : m_view(view) { m_view.BeginEditing(); }
    ~ScopedEditing() { m_view.EndEditing(); }
    ScopedEditing(const ScopedEditing&) = delete;
    ScopedEditing& operator=(const ScopedEditing&) = delete;

private:
    IEditView& m_view;
};

}  // namespace Vorlith::Tool
