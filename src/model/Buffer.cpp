/*
 * Stores a document's lines in a list of fixed-capacity partitions, with a parallel count array
 * and a running line total, and edits them while keeping terminators and anchors consistent.
 * Lookups go through Find, which walks partition counts from a cached place; InsertEntry and
 * RemoveEntry shift lines between slots and partitions. Each text or line edit fires a before and
 * an after line event around its change, and Apply brackets a batch of records with buffer events.
 * CheckInvariant states the structural rules that every edit keeps.
 */
#include "src/model/Buffer.h"

#include <algorithm>
#include <numeric>

#include "veraz/log/ozTraceProfiler.h"

namespace Vorlith::Model {
namespace {

// Units of a line before its terminator.
std::uint32_t ContentLength(const Line& line) {
    // An empty text has no terminator to subtract, so it counts as zero instead of wrapping to the
    // largest value.
    return line.GetLength() == 0 ? 0 : line.GetLength() - 1;
}

// Resumes notifications when it leaves scope, also on an exception.
class SuspendScope {
public:
    explicit SuspendScope(Buffer& buffer) : m_buffer(buffer) { m_buffer.SuspendNotifications(); }
    ~SuspendScope() { m_buffer.ResumeNotifications(); }
    // Copying is deleted so one suspension can never be resumed twice.
    SuspendScope(const SuspendScope&) = delete;
    SuspendScope& operator=(const SuspendScope&) = delete;

private:
    Buffer& m_buffer;
};

}  // namespace

// Even an empty buffer holds one partition, because Find and InsertEntry index the last partition
// without checking that one exists.
Buffer::Buffer() {
    m_partitions.push_back(NewPartition());
    m_counts.push_back(0);
}

// A new document starts with a single line holding only the end-of-file mark: one line, empty
// content.
Buffer::Buffer(NewDocumentTag) : Buffer() { AppendLine(std::u16string(1, kEndOfFileMark)); }

Buffer::~Buffer() {
    // Slots are disconnected first, so no listener stays connected while the members are torn
    // down.
    m_bufferSignal.disconnect_all_slots();
    m_lineSignal.disconnect_all_slots();
}

std::unique_ptr<Partition> Buffer::NewPartition() { return std::make_unique<Partition>(); }

Buffer::Place Buffer::Find(std::uint32_t line) const {
    // Start from whichever of the first partition, the last one found and the
    // last partition is nearest, so neighbouring look-ups cost one step.
    Place place = m_cache.partition < m_partitions.size() ? m_cache : Place{0, 0};
    const std::size_t lastIndex = m_partitions.size() - 1;
    // The first line of the last partition is the total minus that partition's count.
    const Place last{lastIndex, m_lineCount - m_counts[lastIndex]};
    if (line >= place.first) {
        if (line >= last.first || m_lineCount - line < line - place.first) place = last;
    } else if (line < place.first - line) {
        place = Place{0, 0};
    }
    // Both loops move one partition at a time by the counts, so the cost is the partition distance
    // from the chosen start.
    while (line < place.first) {
        --place.partition;
        place.first -= m_counts[place.partition];
    }
    while (line >= place.first + m_counts[place.partition]) {
        place.first += m_counts[place.partition];
        ++place.partition;
    }
    // The cache is updated even from const callers, so the next nearby lookup starts here.
    m_cache = place;
    return place;
}

Line* Buffer::GetLine(std::uint32_t line) {
    // The non-const overload reuses the const lookup and casts its result back.
    return const_cast<Line*>(static_cast<const Buffer*>(this)->GetLine(line));
}

const Line* Buffer::GetLine(std::uint32_t line) const {
    // Out-of-range numbers give null instead of walking past the last partition.
    if (line >= m_lineCount) return nullptr;
    const Place place = Find(line);
    return m_partitions[place.partition]->lines[line - place.first].get();
}

Line& Buffer::LineOrThrow(std::uint32_t line) const {
    const Line* found = GetLine(line);
    // Edits that cannot proceed without their line turn a missing one into PartitionListException.
    if (!found) throw Tool::PartitionListException();
    return const_cast<Line&>(*found);
}

char16_t Buffer::GetChar(BufferPosition position) const {
    const Line& line = LineOrThrow(position.line);
    // A column on the terminator returns the terminator itself; one past it returns 0, while a
    // missing line throws.
    return position.column < line.GetLength() ? line.GetText()[position.column] : char16_t{0};
}

std::u16string Buffer::GetText() const {
    // The first pass sums lengths so the string is reserved once before the second pass copies.
    std::size_t total = 0;
    for (std::size_t i = 0; i < m_partitions.size(); ++i)
        for (std::uint32_t k = 0; k < m_counts[i]; ++k)
            total += m_partitions[i]->lines[k]->GetLength();
    std::u16string text;
    text.reserve(total);
    for (std::size_t i = 0; i < m_partitions.size(); ++i)
        for (std::uint32_t k = 0; k < m_counts[i]; ++k)
            text += m_partitions[i]->lines[k]->GetText();
    // Every stored line carries its terminator. Example: lines "ab" plus line feed and "c" plus
    // the end-of-file mark give "ab", a line feed, then "c".
    if (!text.empty() && text.back() == kLineFeed) text.pop_back();
    if (!text.empty() && text.back() == kEndOfFileMark) text.pop_back();
    return text;
}

std::optional<std::uint32_t> Buffer::GetLineNumber(const Line& line) const {
    // m_node is the partition holding the line; null means the line belongs to no buffer.
    if (!line.m_node) return std::nullopt;
    Place place{0, 0};
    // The cached partition is tried first; otherwise partitions are scanned in order, summing
    // counts to get the first line number of the one found.
    if (m_cache.partition < m_partitions.size() &&
        m_partitions[m_cache.partition].get() == line.m_node) {
        place = m_cache;
    } else {
        while (place.partition < m_partitions.size() &&
               m_partitions[place.partition].get() != line.m_node) {
            place.first += m_counts[place.partition];
            ++place.partition;
        }
        if (place.partition == m_partitions.size()) return std::nullopt;
    }
    const Partition& partition = *m_partitions[place.partition];
    // Lines are matched by address, scanning at most one partition's filled slots.
    for (std::uint32_t k = 0; k < m_counts[place.partition]; ++k)
        if (partition.lines[k].get() == &line) return place.first + k;
    return std::nullopt;
}

void Buffer::InsertEntry(std::uint32_t line, std::unique_ptr<Line> entry) {
    // Line numbers past the end append.
    line = std::min(line, m_lineCount);
    Place place;
    if (line < m_lineCount) {
        place = Find(line);
    } else {
        // At the end: the partition holding the last line, or a new one after it.
        const std::size_t lastIndex = m_partitions.size() - 1;
        place = {lastIndex, m_lineCount - m_counts[lastIndex]};
        // A full last partition gets a fresh one after it, so an append never needs the
        // room-making step below.
        if (m_counts[lastIndex] == kPartitionCapacity) {
            m_partitions.push_back(NewPartition());
            m_counts.push_back(0);
            place = {lastIndex + 1, m_lineCount};
        }
    }
    // A full partition first hands its last line to the next one, so the shift below has a free
    // slot at the end.
    if (m_counts[place.partition] == kPartitionCapacity) {
        // Make room: the last line goes to the front of the next partition if
        // that has room, else to a new partition right after this one.
        const std::size_t next = place.partition + 1;
        if (next == m_partitions.size() || m_counts[next] == kPartitionCapacity) {
            m_partitions.insert(m_partitions.begin() + static_cast<std::ptrdiff_t>(next),
                                NewPartition());
            m_counts.insert(m_counts.begin() + static_cast<std::ptrdiff_t>(next), 0);
        }
        Partition& from = *m_partitions[place.partition];
        Partition& to = *m_partitions[next];
        // The next partition's lines move one slot up; it has room because it was either not full
        // or just created.
        std::move_backward(to.lines.begin(), to.lines.begin() + m_counts[next],
                           to.lines.begin() + m_counts[next] + 1);
        to.lines[0] = std::move(from.lines[kPartitionCapacity - 1]);
        // The moved line's m_node must follow it, since GetLineNumber finds lines through that
        // pointer.
        to.lines[0]->m_node = &to;
        --m_counts[place.partition];
        ++m_counts[next];
    }
    Partition& partition = *m_partitions[place.partition];
    const std::uint32_t slot = line - place.first;
    const std::uint32_t count = m_counts[place.partition];
    std::move_backward(partition.lines.begin() + slot, partition.lines.begin() + count,
                       partition.lines.begin() + count + 1);
    entry->m_node = &partition;
    partition.lines[slot] = std::move(entry);
    ++m_counts[place.partition];
    ++m_lineCount;
    // The receiving partition's first line number is unchanged by the insertion, so the place
    // stays valid as the cache.
    m_cache = place;
}

std::unique_ptr<Line> Buffer::RemoveEntry(std::uint32_t line) {
    // Expects an existing line number; Find is given it without a range check.
    const Place place = Find(line);
    Partition& partition = *m_partitions[place.partition];
    const std::uint32_t slot = line - place.first;
    const std::uint32_t count = m_counts[place.partition];
    std::unique_ptr<Line> entry = std::move(partition.lines[slot]);
    // Later lines move down one slot, and moving the unique pointers leaves the freed last slot
    // null, which CheckInvariant requires of slots past the count.
    std::move(partition.lines.begin() + slot + 1, partition.lines.begin() + count,
              partition.lines.begin() + slot);
    --m_counts[place.partition];
    --m_lineCount;
    m_cache = place;
    // The first partition stays even when empty, so the buffer always keeps at least one.
    if (m_counts[place.partition] == 0 && place.partition != 0) {
        // An empty partition other than the first is freed.
        m_partitions.erase(m_partitions.begin() + static_cast<std::ptrdiff_t>(place.partition));
        m_counts.erase(m_counts.begin() + static_cast<std::ptrdiff_t>(place.partition));
        // After a middle partition is erased, the cached index names the following one, whose
        // first line number is the same because the erased one was empty. Only when the last
        // partition was erased is there nothing to point at, so the cache resets.
        if (place.partition == m_partitions.size()) m_cache = Place{0, 0};
    }
    // A detached line has no partition, so GetLineNumber and GetAnchorPosition report nothing for
    // it or its anchors.
    entry->m_node = nullptr;
    return entry;
}

void Buffer::AppendLine(std::u16string text) {
    // The text is stored as given: no terminator is added and no events fire, so the caller
    // supplies the terminator.
    InsertEntry(m_lineCount, std::make_unique<Line>(std::move(text)));
}

// Each piece between line feeds becomes its own line, inserted at the end through InsertLine.
// Example: "a" plus a line feed gives lines "a" and "", because the piece after the last feed is
// inserted too.
void Buffer::AppendText(std::u16string_view output) {
    // Program output may end its lines with CR LF; a CR must never sit inside a line.
    const std::u16string normal = NormalizeLineEnds(output);
    const std::u16string_view text = normal;
    SuspendScope suspend(*this);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(kLineFeed, start);
        InsertLine(m_lineCount, text.substr(start, end == text.npos ? text.npos : end - start));
        if (end == text.npos) break;
        start = end + 1;
    }
}

void Buffer::Fire(LineEventKind kind, std::uint32_t line, std::uint32_t start, std::uint32_t end) {
    if (m_suppressed.IsSet()) return;
    LineEventArgs args{kind, line, start, end};
    // start and end are the columns the caller asked for, not the clamped ones the edit used.
    m_lineSignal(args);
}

void Buffer::FireBufferEvent(std::uint32_t code, void* argument) {
    if (m_suppressed.IsSet()) return;
    m_bufferSignal(code, argument);
}

// Returns how many units were erased. Example: "abc" plus terminator has length 4 and content 3;
// erasing 5 from column 1 clamps to 2 and leaves "a". Anchors within the erased units are dropped
// before those behind them move left by the count.
std::uint32_t Buffer::EraseUnits(Line& line, std::uint32_t column, std::uint32_t count) {
    const std::uint32_t content = ContentLength(line);
    if (column > content) return 0;
    count = std::min(count, content - column);  // the terminator is never deleted
    if (count == 0) return 0;
    line.m_text.erase(column, count);
    line.Touch();
    line.RemoveAnchorsIn(column, count);
    line.ShiftAnchorsLeft(column, count);
    line.NotifyDeleted(column, count);
    return count;
}

// A column past the content is clamped to just before the terminator, while the events still carry
// the requested column. Example: inserting "xy" at column 9 of "ab" lands at column 2, and the
// events report columns 9 to 11.
void Buffer::InsertText(BufferPosition position, std::u16string_view text) {
    Line& line = LineOrThrow(position.line);
    const auto count = static_cast<std::uint32_t>(text.size());
    Fire(LineEventKind::TextInserting, position.line, position.column, position.column + count);
    // Text goes in front of the terminator, never behind it.
    const std::uint32_t at = std::min(position.column, ContentLength(line));
    // An empty text still fires both events but changes nothing.
    if (count > 0) {
        line.m_text.insert(at, text);
        line.Touch();
        line.ShiftAnchorsRight(at, count);
        line.NotifyInserted(at, count);
    }
    Fire(LineEventKind::TextInserted, position.line, position.column, position.column + count);
}

// Units over existing content replace it in place, and the rest are inserted before the
// terminator. Example: writing "xyz" at column 1 of "ab" turns b into x and inserts "yz", giving
// "axyz". Replaced units neither move anchors nor notify the line; only the inserted remainder
// does.
void Buffer::OverwriteText(BufferPosition position, std::u16string_view text) {
    Line& line = LineOrThrow(position.line);
    const auto count = static_cast<std::uint32_t>(text.size());
    Fire(LineEventKind::TextUpdating, position.line, position.column, position.column + count);
    const std::uint32_t content = ContentLength(line);
    std::u16string behind;  // units that fall past the content go in front of the terminator
    for (std::uint32_t i = 0; i < count; ++i) {
        // The sum is taken in 64 bits so a column near the 32-bit limit cannot wrap back into the
        // line.
        const std::uint64_t column = std::uint64_t{position.column} + i;
        if (column < content)
            line.m_text[static_cast<std::size_t>(column)] = text[i];
        else
            behind.push_back(text[i]);
    }
    if (!behind.empty()) {
        line.m_text.insert(content, behind);
        line.ShiftAnchorsRight(content, static_cast<std::uint32_t>(behind.size()));
        line.NotifyInserted(content, static_cast<std::uint32_t>(behind.size()));
    }
    if (count > 0) line.Touch();
    Fire(LineEventKind::TextUpdated, position.line, position.column, position.column + count);
}

void Buffer::DeleteText(BufferPosition position, std::uint32_t count) {
    Line& line = LineOrThrow(position.line);
    // The events carry the requested count even when EraseUnits clamps it or erases nothing.
    Fire(LineEventKind::TextDeleting, position.line, position.column, position.column + count);
    EraseUnits(line, position.column, count);
    Fire(LineEventKind::TextDeleted, position.line, position.column, position.column + count);
}

void Buffer::ReplaceText(BufferPosition position, std::uint32_t oldCount,
                         std::u16string_view text) {
    Line& line = LineOrThrow(position.line);
    const auto count = static_cast<std::uint32_t>(text.size());
    // Example: replacing 2 units at column 1 of "abcd" with "xyz" gives "axyzd". Since 3 exceeds
    // 2, ShiftAnchorsRight is called at column 3 by 1. The updated event covers the larger of the
    // two counts.
    Fire(LineEventKind::TextUpdating, position.line, position.column, position.column + oldCount);
    const std::uint32_t content = ContentLength(line);
    const std::uint32_t at = std::min(position.column, content);
    const std::uint32_t replaced = std::min(oldCount, content - at);
    line.m_text.replace(at, replaced, text);
    line.Touch();
    // Anchors inside the replaced units stay where they are.
    if (count > replaced)
        line.ShiftAnchorsRight(at + replaced, count - replaced);
    else if (count < replaced)
        line.ShiftAnchorsLeft(at + count, replaced - count);
    // The line is told of a deletion and then an insertion at the same column, even when one count
    // is zero.
    line.NotifyDeleted(at, replaced);
    line.NotifyInserted(at, count);
    Fire(LineEventKind::TextUpdated, position.line, position.column,
         position.column + std::max(oldCount, count));
}

// Fires no events; InsertLine and BreakLine fire them around this call.
void Buffer::LinkLine(std::uint32_t line, std::unique_ptr<Line> entry) {
    line = std::min(line, m_lineCount);
    Line& inserted = *entry;
    InsertEntry(line, std::move(entry));
    if (line + 1 == m_lineCount) {
        // The new last line takes the end-of-file mark from the one before it.
        inserted.SetLast(true);
        if (line > 0) GetLine(line - 1)->SetLast(false);
    }
}

void Buffer::InsertLine(std::uint32_t line, std::u16string_view text) {
    line = std::min(line, m_lineCount);
    const auto count = static_cast<std::uint32_t>(text.size());
    Fire(LineEventKind::LineInserting, line, 0, count);
    std::u16string stored;
    stored.reserve(text.size() + 1);
    // The stored text ends in a line feed; LinkLine then settles the last flag for the new line's
    // place.
    stored.append(text).push_back(kLineFeed);
    auto entry = std::make_unique<Line>(std::move(stored));
    entry->Touch();
    LinkLine(line, std::move(entry));
    Fire(LineEventKind::LineInserted, line, 0, count);
}

void Buffer::SetLineText(std::uint32_t line, std::u16string_view text) {
    Line* target = GetLine(line);
    // A missing line is ignored without events.
    if (!target) return;
    Fire(LineEventKind::LineUpdating, line, 0, target->GetVisibleLength());
    // Choosing the terminator from the last flag keeps a last line's end-of-file mark and every
    // other line's line feed.
    const char16_t terminator = target->IsLast() ? kEndOfFileMark : kLineFeed;
    target->m_text.assign(text).push_back(terminator);
    target->Touch();
    // Anchors keep their columns, but none may lie behind the new terminator.
    for (auto& anchor : target->m_anchors)
        anchor->m_column = std::min(anchor->m_column, target->m_length - 1);
    Fire(LineEventKind::LineUpdated, line, 0, target->GetVisibleLength());
}

void Buffer::DeleteLine(std::uint32_t line) {
    if (line >= m_lineCount || m_lineCount == 1) return;  // the only line stays
    Fire(LineEventKind::LineDeleting, line, 0, 0);
    RemoveEntry(line);  // frees the line and leaves its anchors ownerless
    if (line == m_lineCount) {
        // The end-of-file mark stands on the last line only, so the new last line takes it.
        Line* last = GetLine(line - 1);
        if (!last->IsLast()) last->SetLast(true);
    }
    Fire(LineEventKind::LineDeleted, line, 0, 0);
}

void Buffer::BreakLine(BufferPosition position) {
    Line* head = GetLine(position.line);
    if (!head) return;
    const std::uint32_t content = ContentLength(*head);
    const std::uint32_t column = std::min(position.column, content);
    // Anchors behind the column (and right-gravity ones at it) follow the text to the new line.
    std::vector<std::shared_ptr<Anchor>> moved = head->DetachAnchorsFrom(column);
    std::u16string tail;
    // Example: breaking "abcd" at column 1 leaves "a" on the head line and inserts "bcd" after it;
    // at the end of the content nothing is erased and the new line is empty.
    if (column < content) {
        Fire(LineEventKind::TextDeleting, position.line, column, content);
        tail.assign(head->GetContent().substr(column));
        EraseUnits(*head, column, content - column);
        // The deleted event reports an empty range at the column, not the erased span.
        Fire(LineEventKind::TextDeleted, position.line, column, column);
    }
    const auto tailLength = static_cast<std::uint32_t>(tail.size());
    Fire(LineEventKind::LineInserting, position.line + 1, 0, tailLength);
    tail.push_back(kLineFeed);
    auto entry = std::make_unique<Line>(std::move(tail));
    entry->Touch();
    Line& created = *entry;
    LinkLine(position.line + 1, std::move(entry));
    for (auto& anchor : moved) {
        const std::uint32_t column = anchor->m_column;
        created.AttachAnchor(std::move(anchor), column);
    }
    Fire(LineEventKind::LineInserted, position.line + 1, 0, tailLength);
}

void Buffer::JoinLine(std::uint32_t line) {
    if (line == 0 || line >= m_lineCount) return;
    Line& above = *GetLine(line - 1);
    Line& joined = *GetLine(line);
    Fire(LineEventKind::LineUpdating, line - 1, 0, above.GetVisibleLength());
    const std::uint32_t meet = ContentLength(above);
    // Every column of the joined line moves behind the line above, whatever the gravity.
    for (auto& anchor : joined.m_anchors) {
        // Example: joining "ab" and "cd", an anchor at column 1 of "cd" ends at column 3 of
        // "abcd".
        anchor->m_column += meet;
        anchor->m_owner = &above;
        above.m_anchors.push_back(std::move(anchor));
    }
    // The moved-from pointers are null now; clearing them leaves the line DeleteLine frees owning
    // no anchors.
    joined.m_anchors.clear();
    const std::u16string_view content = joined.GetContent();
    above.m_text.insert(meet, content);
    // The merged line is last exactly when the joined one was, so DeleteLine below finds the mark
    // already in place.
    above.SetLast(joined.IsLast());
    above.NotifyInserted(meet, static_cast<std::uint32_t>(content.size()));
    Fire(LineEventKind::LineUpdated, line - 1, 0, above.GetVisibleLength());
    // DeleteLine fires its own LineDeleting and LineDeleted after the update events above.
    DeleteLine(line);
}

void Buffer::Apply(const BufferCommandList& records) {
    veraz::TraceScope scope("Buffer.Apply");
    // Replays each record through the matching edit between one ApplyBegin and one ApplyEnd. A
    // record that throws skips the rest, and the exception is rethrown after ApplyEnd.
    FireBufferEvent(ApplyBegin, nullptr);
    try {
        for (const auto& record : records) {
            const BufferPosition position = record->GetPosition();
            switch (record->kind) {
                case BufferCommandKind::Insert:
                    InsertText(position, record->text);
                    break;
                case BufferCommandKind::Update:
                    OverwriteText(position, record->text);
                    break;
                case BufferCommandKind::Delete:
                    // A delete record removes as many units as its text holds, starting at its
                    // position.
                    DeleteText(position, static_cast<std::uint32_t>(record->text.size()));
                    break;
                case BufferCommandKind::InsertLine:
                    InsertLine(record->line, record->text);
                    break;
                case BufferCommandKind::UpdateLine:
                    SetLineText(record->line, record->text);
                    break;
                case BufferCommandKind::DeleteLine:
                    DeleteLine(record->line);
                    break;
                case BufferCommandKind::LineBreak:
                    BreakLine(position);
                    break;
                case BufferCommandKind::Join:
                    JoinLine(record->line);
                    break;
                case BufferCommandKind::Replace:
                    // Replace removes as many units as the old text holds.
                    ReplaceText(position, static_cast<std::uint32_t>(record->oldText.size()),
                                record->text);
                    break;
            }
        }
    } catch (...) {
        // Listeners that defer work to ApplyEnd still get it after a failed record.
        FireBufferEvent(ApplyEnd, nullptr);
        throw;
    }
    FireBufferEvent(ApplyEnd, nullptr);
}

std::shared_ptr<Anchor> Buffer::AddAnchor(BufferPosition position, bool rightGravity,
                                          std::int32_t kind) {
    // The anchor is created detached and attached through AttachAnchor, so a missing line throws
    // before any anchor is returned.
    auto anchor = std::make_shared<Anchor>(kind, rightGravity);
    AttachAnchor(anchor, position);
    return anchor;
}

void Buffer::AttachAnchor(const std::shared_ptr<Anchor>& anchor, BufferPosition position) {
    // The line is checked before the anchor leaves its old owner, so a bad position leaves the
    // anchor where it was.
    Line& line = LineOrThrow(position.line);
    RemoveAnchor(anchor);
    line.AttachAnchor(anchor, position.column);
}

void Buffer::RemoveAnchor(const std::shared_ptr<Anchor>& anchor) {
    Line* owner = anchor->m_owner;
    // An already detached anchor is left as it is.
    if (!owner) return;
    std::erase(owner->m_anchors, anchor);
    anchor->m_owner = nullptr;
}

std::optional<BufferPosition> Buffer::GetAnchorPosition(const Anchor& anchor) const {
    if (!anchor.m_owner) return std::nullopt;
    // The column is paired with the owner's current line number; an owner no longer in this buffer
    // gives nullopt.
    const std::optional<std::uint32_t> line = GetLineNumber(*anchor.m_owner);
    if (!line) return std::nullopt;
    return BufferPosition{anchor.m_column, *line};
}

bool Buffer::CheckInvariant(bool forDocument) const {
    // Checks the arrays match in size, the counts sum to the line total, no partition past the
    // first is empty, and slots are filled exactly below each count. Each line must point back to
    // its partition, its length must match its text, and its last flag must match its terminator.
    // Its anchors must be owned by it and within it. forDocument further requires at least one
    // line, a line feed on every line but the last, and the end-of-file mark on the last.
    if (m_partitions.empty() || m_counts.size() != m_partitions.size()) return false;
    if (std::accumulate(m_counts.begin(), m_counts.end(), std::uint64_t{0}) != m_lineCount)
        return false;
    if (forDocument && m_lineCount == 0) return false;
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < m_partitions.size(); ++i) {
        if (m_counts[i] > kPartitionCapacity || (i > 0 && m_counts[i] == 0)) return false;
        for (std::uint32_t k = 0; k < kPartitionCapacity; ++k) {
            const Line* line = m_partitions[i]->lines[k].get();
            if ((k < m_counts[i]) != (line != nullptr)) return false;
            if (!line) continue;
            if (line->m_node != m_partitions[i].get()) return false;
            if (line->m_length != line->m_text.size() || line->m_length == 0) return false;
            // number counts lines in order across partitions, so last holds only for the buffer's
            // final line.
            const bool last = ++number == m_lineCount;
            const char16_t terminator = line->m_text.back();
            if (line->m_isLast != (terminator == kEndOfFileMark)) return false;
            if (forDocument && terminator != (last ? kEndOfFileMark : kLineFeed)) return false;
            for (const auto& anchor : line->m_anchors)
                if (anchor->m_owner != line || anchor->m_column > line->m_length - 1) return false;
        }
    }
    return true;
}

}  // namespace Vorlith::Model
