#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/model/BufferPosition.h"

namespace Vorlith::Model {

// Kinds of edit records; each is executed by the buffer primitive of the same name.
enum class BufferCommandKind : std::int32_t {
    Insert = 0,      // InsertText (position, text)
    Update = 1,      // OverwriteText (position, text); old text holds what was overwritten
    Delete = 2,      // DeleteText (position, length of text)
    InsertLine = 3,  // InsertLine (line, text)
    UpdateLine = 4,  // SetLineText (line, text); old text holds the former text
    DeleteLine = 5,  // DeleteLine (line); text holds the deleted line's content
    LineBreak = 6,   // BreakLine (position)
    Join = 7,        // JoinLine (line); column: where the two lines meet
    Replace = 8,     // ReplaceText (position, length of old text, text)
};

// One recorded edit. Column and line form its position.
struct BufferCommand {
    BufferCommandKind kind = BufferCommandKind::Insert;
    std::u16string text;
    std::u16string oldText;
    std::uint32_t column = 0;
    std::uint32_t line = 0;

    BufferPosition GetPosition() const { return {column, line}; }
};

using BufferCommandList = std::vector<std::shared_ptr<BufferCommand>>;

std::shared_ptr<BufferCommand> MakeBufferCommand(BufferCommandKind kind, BufferPosition position,
                                                 std::u16string text = {},
                                                 std::u16string oldText = {});

// "INSERT" ... "REPLACE"; "UNKNOWN" for a kind outside 0-8.
const char* BufferCommandKindName(BufferCommandKind kind);

// Appends the record(s) that undo `record` (nothing for an unknown kind).
void AppendInverse(const BufferCommand& record, BufferCommandList& out);
// The inverse of a whole list: the records' inverses from last to first.
BufferCommandList BuildInverse(const BufferCommandList& records);

// Carriage-return line feed pairs and lone carriage returns become line feeds.
std::u16string NormalizeLineEnds(std::u16string_view text);

struct InsertRecords {
    BufferCommandList records;
    BufferPosition end;  // where the inserted text ends
};

// The records that insert `text` at `position`: runs of ordinary units as
// "INSERT", each line feed as "LINE_BREAK". Line ends are normalised first; an
// end-of-file mark ends a run and is dropped; a NUL unit ends the text.
InsertRecords BuildInsertRecords(BufferPosition position, std::u16string_view text);

}  // namespace Vorlith::Model
