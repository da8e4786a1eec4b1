#pragma once

#include <cstdint>

namespace Vorlith::Model {

// What a line event reports. 0-5 are fired after a change, 6-11 before it.
enum class LineEventKind : std::uint32_t {
    TextInserted = 0,
    TextDeleted = 1,
    TextUpdated = 2,
    LineInserted = 3,
    LineDeleted = 4,
    LineUpdated = 5,
    TextInserting = 6,
    TextDeleting = 7,
    TextUpdating = 8,
    LineInserting = 9,
    LineDeleting = 10,
    LineUpdating = 11,
};

// One notification on a buffer's line signal. `end` is one past the affected
// columns; for whole-line events it is 0 for a deleted line, otherwise the
// visible length or the inserted text's length.
struct LineEventArgs {
    LineEventKind kind;
    std::uint32_t line;
    std::uint32_t start;
    std::uint32_t end;
};

// Codes on a buffer's buffer signal, fired by the edit commands and the record
// applier (never by the primitives themselves).
enum BufferSignalCode : std::uint32_t {
    ApplyBegin = 12,   // null
    ApplyEnd = 13,     // null
    InsertBegin = 14,  // null
    InsertEnd = 15,    // points to the command's EditRange
    DeleteBegin = 16,  // null
    DeleteEnd = 17,    // points to two std::uint32_t: line, then column
};

}  // namespace Vorlith::Model
