/*
 * Builds edit records for the buffer, names their kinds, and turns text into records. Callers
 * apply records through Buffer::Apply and keep the list from BuildInverse to undo them. The
 * inverse must run after the original, because each undo record assumes the text the original left
 * behind.
 */
#include "src/model/BufferCommand.h"

#include <utility>

#include "src/model/Line.h"

namespace Vorlith::Model {

// Takes both strings by value and moves them into the new record, so temporaries are not copied
// twice.
std::shared_ptr<BufferCommand> MakeBufferCommand(BufferCommandKind kind, BufferPosition position,
                                                 std::u16string text, std::u16string oldText) {
    auto record = std::make_shared<BufferCommand>();
    record->kind = kind;
    record->text = std::move(text);
    record->oldText = std::move(oldText);
    record->column = position.column;
    record->line = position.line;
    return record;
}

const char* BufferCommandKindName(BufferCommandKind kind) {
    static constexpr const char* kNames[] = {"INSERT",      "UPDATE",      "DELETE",
                                             "INSERT_LINE", "UPDATE_LINE", "DELETE_LINE",
                                             "LINE_BREAK",  "JOIN",        "REPLACE"};
    const auto index = static_cast<std::int32_t>(kind);
    // The bound 9 is the table's entry count, so a cast value outside 0-8, negative ones included,
    // gets "UNKNOWN" instead of reading past the table.
    return index >= 0 && index < 9 ? kNames[index] : "UNKNOWN";
}

void AppendInverse(const BufferCommand& record, BufferCommandList& out) {
    const BufferPosition position = record.GetPosition();
    switch (record.kind) {
        case BufferCommandKind::Insert:
            out.push_back(MakeBufferCommand(BufferCommandKind::Delete, position, record.text));
            break;
        case BufferCommandKind::Update:
            // An overwrite is undone in two steps: first remove the new units, then put back the
            // overwritten ones kept in oldText.
            out.push_back(MakeBufferCommand(BufferCommandKind::Delete, position, record.text));
            out.push_back(MakeBufferCommand(BufferCommandKind::Insert, position, record.oldText));
            break;
        case BufferCommandKind::Delete:
            out.push_back(MakeBufferCommand(BufferCommandKind::Insert, position, record.text));
            break;
        case BufferCommandKind::InsertLine:
            out.push_back(MakeBufferCommand(BufferCommandKind::DeleteLine, position, record.text));
            break;
        case BufferCommandKind::UpdateLine:
            // Text and old text swap places, so the inverse restores the former line text and
            // carries the newer one as its own old text.
            out.push_back(MakeBufferCommand(BufferCommandKind::UpdateLine, position, record.oldText,
                                            record.text));
            break;
        case BufferCommandKind::DeleteLine:
            out.push_back(MakeBufferCommand(BufferCommandKind::InsertLine, position, record.text));
            break;
        case BufferCommandKind::LineBreak:
            // A break at {column, line} leaves its right part as line + 1, so joining that line
            // onto the one above undoes it.
            out.push_back(MakeBufferCommand(BufferCommandKind::Join, {0, record.line + 1}));
            break;
        case BufferCommandKind::Join:
            // A join of line n appends it to line n - 1, and a break of line n - 1 at the recorded
            // meeting column splits it again. For example, a join record {4, 7} becomes a break at
            // {4, 6}.
            out.push_back(
                MakeBufferCommand(BufferCommandKind::LineBreak, {record.column, record.line - 1}));
            break;
        case BufferCommandKind::Replace:
            out.push_back(MakeBufferCommand(BufferCommandKind::Replace, position, record.oldText,
                                            record.text));
            break;
    }
}

BufferCommandList BuildInverse(const BufferCommandList& records) {
    BufferCommandList inverse;
    inverse.reserve(records.size());
    // Walks the records backwards, because each later record was made against text that the
    // earlier ones produced.
    for (auto it = records.rbegin(); it != records.rend(); ++it) AppendInverse(**it, inverse);
    return inverse;
}

std::u16string NormalizeLineEnds(std::u16string_view text) {
    std::u16string normal;
    normal.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r') {
            normal.push_back(text[i]);
            continue;
        }
        normal.push_back(kLineFeed);
        // Swallows the line feed of a CR LF pair so the pair yields a single line feed, and
        // "\r\r\n" becomes two line feeds.
        if (i + 1 < text.size() && text[i + 1] == kLineFeed) ++i;
    }
    return normal;
}

// Example: u"ab\r\ncd" at {3, 0} gives INSERT "ab" at {3, 0}, LINE_BREAK at {5, 0} and INSERT "cd"
// at {0, 1}, and ends at {2, 1}.
InsertRecords BuildInsertRecords(BufferPosition position, std::u16string_view text) {
    const std::u16string normal = NormalizeLineEnds(text);
    InsertRecords result;
    std::u16string run;
    // Emits the pending run as one INSERT and advances the column by its length, so the next
    // record lands right after it; an empty run adds nothing.
    auto flushRun = [&] {
        if (run.empty()) return;
        const auto length = static_cast<std::uint32_t>(run.size());
        result.records.push_back(
            MakeBufferCommand(BufferCommandKind::Insert, position, std::move(run)));
        run.clear();
        position.column += length;
    };
    for (const char16_t unit : normal) {
        if (unit == 0) break;
        if (unit == kEndOfFileMark) {
            flushRun();
        } else if (unit == kLineFeed) {
            flushRun();
            result.records.push_back(MakeBufferCommand(BufferCommandKind::LineBreak, position));
            position = {0, position.line + 1};
        } else {
            run.push_back(unit);
        }
    }
    flushRun();
    result.end = position;
    return result;
}

}  // namespace Vorlith::Model
