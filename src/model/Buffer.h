#pragma once

#include <array>
#include <boost/signals2/signal.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/model/Anchor.h"
#include "src/model/BufferCommand.h"
#include "src/model/BufferPosition.h"
#include "src/model/Line.h"
#include "src/model/LineEventArgs.h"
#include "src/model/NestingGuard.h"
#include "src/model/PartitionListException.h"

namespace Vorlith::Model {

inline constexpr std::uint32_t kPartitionCapacity = 256;

// A group of up to kPartitionCapacity consecutive lines; its slot pool is
// allocated with it. The buffer keeps the count.
struct Partition {
    std::array<std::unique_ptr<Line>, kPartitionCapacity> lines;
};

// The text of one document as a sequence of lines of UTF-16 units.
//
//   auto buffer = std::make_shared<Buffer>(Buffer::kNewDocument);
//   buffer->GetLineSignal().connect([](LineEventArgs& e) { ... });
//   buffer->InsertText({0, 0}, u"hello");
//   buffer->BreakLine({5, 0});
//   buffer->GetText();  // u"hello\n"
//
// Every change goes through nine primitives (one per edit-record kind), each
// firing a line event before and after it unless notifications are suspended.
// Lines live in partitions of 256; the partition sequence keeps a parallel
// array of counts and remembers the last partition found, so that reading
// neighbouring lines is constant time and a random look-up scans only counts.
// Partition rules: an insertion goes into the partition holding its line (at
// the end: the last partition, or a new one when that is full); a full
// partition first hands its last line to the next partition when that has
// room, else to a new partition after it; a partition other than the first
// is freed when it becomes empty.
// Invariants (CheckInvariant): counts add up to the line count; every line
// ends with one terminator, the end-of-file mark on the last line only (for a
// buffer built for a document); anchors lie within 0 .. length - 1.
// Not copyable: lines, anchors and listeners belong to this one buffer.
class Buffer {
public:
    using BufferSignal = boost::signals2::signal<void(std::uint32_t, void*)>;
    using LineSignal = boost::signals2::signal<void(LineEventArgs&)>;

    struct NewDocumentTag {};
    static constexpr NewDocumentTag kNewDocument{};

    // For loading: no lines; fill with AppendLine, then fix the terminators.
    Buffer();
    // For a new document: one line holding only the end-of-file mark.
    explicit Buffer(NewDocumentTag);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    std::uint32_t GetLineCount() const { return m_lineCount; }
    // Null when `line` is at or beyond the line count.
    Line* GetLine(std::uint32_t line);
    const Line* GetLine(std::uint32_t line) const;
    // The unit at `position`; 0 at or beyond the line's length. Raises
    // PartitionListException for a missing line.
    char16_t GetChar(BufferPosition position) const;
    // The lines' contents separated by single line feeds.
    std::u16string GetText() const;
    // The number of `line` in this buffer; nullopt for a line of another buffer.
    std::optional<std::uint32_t> GetLineNumber(const Line& line) const;

    // Appends `text` as it is (terminator included) without notifications.
    void AppendLine(std::u16string text);
    // Appends the pieces of `output` between line ends as new lines at the end
    // with notifications suspended (program output; not undoable).
    void AppendText(std::u16string_view output);

    // The primitives. The text ones raise PartitionListException for a missing
    // line before any notification; the line ones ignore a missing line.
    void InsertText(BufferPosition position, std::u16string_view text);
    void OverwriteText(BufferPosition position, std::u16string_view text);
    void DeleteText(BufferPosition position, std::uint32_t count);
    void ReplaceText(BufferPosition position, std::uint32_t oldCount, std::u16string_view text);
    void InsertLine(std::uint32_t line, std::u16string_view text);
    void SetLineText(std::uint32_t line, std::u16string_view text);
    void DeleteLine(std::uint32_t line);
    void BreakLine(BufferPosition position);
    void JoinLine(std::uint32_t line);

    // Executes the records in order between ApplyBegin and ApplyEnd; records of
    // an unknown kind are skipped.
    void Apply(const BufferCommandList& records);

    // Anchors. AddAnchor raises PartitionListException for a missing line; the
    // column is clamped to the line's last unit.
    std::shared_ptr<Anchor> AddAnchor(BufferPosition position, bool rightGravity,
                                      std::int32_t kind = Anchor::kCommandAnchor);
    void AttachAnchor(const std::shared_ptr<Anchor>& anchor, BufferPosition position);
    void RemoveAnchor(const std::shared_ptr<Anchor>& anchor);
    // nullopt for an anchor that no longer lies on a line of this buffer.
    std::optional<BufferPosition> GetAnchorPosition(const Anchor& anchor) const;

    // Notifications: a nesting guard; while suspended neither signal fires.
    void SuspendNotifications() { m_suppressed.Enter(); }
    void ResumeNotifications() { m_suppressed.Leave(); }
    bool AreNotificationsSuspended() const { return m_suppressed.IsSet(); }
    BufferSignal& GetBufferSignal() { return m_bufferSignal; }
    LineSignal& GetLineSignal() { return m_lineSignal; }
    // Fires `code` on the buffer signal unless notifications are suspended.
    void FireBufferEvent(std::uint32_t code, void* argument);

    bool GetOwnerFlag() const { return m_ownerFlag; }
    void SetOwnerFlag(bool flag) { m_ownerFlag = flag; }

    std::uint32_t GetPartitionCapacity() const { return kPartitionCapacity; }
    std::size_t GetPartitionCount() const { return m_partitions.size(); }
    std::uint32_t GetPartitionLineCount(std::size_t partition) const { return m_counts[partition]; }
    // True when every invariant holds; `forDocument` also asks for at least
    // one line and the end-of-file mark on the last line.
    bool CheckInvariant(bool forDocument = true) const;

private:
    struct Place {
        std::size_t partition;  // index into m_partitions
        std::uint32_t first;    // number of the partition's first line
    };

    // The partition holding `line`, which must be < m_lineCount.
    Place Find(std::uint32_t line) const;
    Line& LineOrThrow(std::uint32_t line) const;
    void InsertEntry(std::uint32_t line, std::unique_ptr<Line> entry);
    std::unique_ptr<Line> RemoveEntry(std::uint32_t line);
    std::unique_ptr<Partition> NewPartition();
    // Inserts a built line and keeps the end-of-file mark on the last line.
    void LinkLine(std::uint32_t line, std::unique_ptr<Line> entry);
    // Erases up to `count` units at `column` without notifications; returns the number erased.
    std::uint32_t EraseUnits(Line& line, std::uint32_t column, std::uint32_t count);
    void Fire(LineEventKind kind, std::uint32_t line, std::uint32_t start, std::uint32_t end);

    std::vector<std::unique_ptr<Partition>> m_partitions;  // [0] is never freed
    std::vector<std::uint32_t> m_counts;  // invariant: m_counts.size() == m_partitions.size()
    mutable Place m_cache{0, 0};          // the last partition found
    std::uint32_t m_lineCount = 0;        // invariant: == sum of m_counts
    NestingGuard m_suppressed;
    bool m_ownerFlag = false;
    BufferSignal m_bufferSignal;
    LineSignal m_lineSignal;
};

}  // namespace Vorlith::Model
