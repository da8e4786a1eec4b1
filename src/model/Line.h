#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/model/Anchor.h"
#include "src/model/LineData.h"

namespace Vorlith::Model {

struct Partition;

// Bits of a line's dirty word; every change to the text sets all three, and
// the language engine and the view clear their own after re-reading the line.
inline constexpr std::uint32_t kLineStaleScopes = 1;
inline constexpr std::uint32_t kLineStaleIndentation = 2;
inline constexpr std::uint32_t kLineStaleFolding = 4;
inline constexpr std::uint32_t kLineStaleAll = 7;

inline constexpr char16_t kLineFeed = u'\n';
inline constexpr char16_t kEndOfFileMark = 0x001A;

// One line of a buffer. Its text always ends with exactly one terminator: a
// line feed, or the end-of-file mark on the last line. Lines are allocated
// once and relinked, never copied; only the buffer changes their text.
// An empty anchor list and an empty data table cost no heap memory.
class Line {
public:
    explicit Line(std::u16string text);
    ~Line();  // leaves the line's anchors ownerless
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // The text with its terminator.
    const std::u16string& GetText() const { return m_text; }
    // The text without its terminator.
    std::u16string_view GetContent() const;
    std::uint32_t GetLength() const { return m_length; }
    // Length minus 1 on the last line (its end-of-file mark is not visible);
    // the line feed of other lines counts.
    std::uint32_t GetVisibleLength() const { return m_isLast ? m_length - 1 : m_length; }
    bool IsLast() const { return m_isLast; }
    // Overwrites the terminator with the end-of-file mark (true) or a line
    // feed (false); a line without any text gets the terminator appended.
    void SetLast(bool last);

    std::uint32_t GetDirty() const { return m_dirty; }
    void ClearDirty(std::uint32_t bits) { m_dirty &= ~bits; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

    const std::vector<std::shared_ptr<Anchor>>& GetAnchors() const { return m_anchors; }

    // Per-line data of other parts of the program, by key; null when absent.
    LineData* GetData(std::uint32_t key) const;
    template <class T>
    T* GetData(std::uint32_t key) const {
        return static_cast<T*>(GetData(key));
    }
    // Replaces (or with null removes) the data under `key`.
    void SetData(std::uint32_t key, std::unique_ptr<LineData> data);

private:
    friend class Buffer;

    using DataTable = std::vector<std::pair<std::uint32_t, std::unique_ptr<LineData>>>;

    // Length, dirty bits and changed flag after any change to the text.
    void Touch();
    void NotifyInserted(std::uint32_t column, std::uint32_t count);
    void NotifyDeleted(std::uint32_t column, std::uint32_t count);

    // The anchor rules. A: insertion of n units at c; B then C: deletion.
    void ShiftAnchorsRight(std::uint32_t column, std::uint32_t count);
    void RemoveAnchorsIn(std::uint32_t column, std::uint32_t count);
    void ShiftAnchorsLeft(std::uint32_t column, std::uint32_t count);
    // Moves anchors at `column` and behind it (and right-gravity ones at it)
    // out of this line, their columns made relative to `column`.
    std::vector<std::shared_ptr<Anchor>> DetachAnchorsFrom(std::uint32_t column);
    void AttachAnchor(std::shared_ptr<Anchor> anchor, std::uint32_t column);
    void ReleaseAnchors();

    std::u16string m_text;
    std::vector<std::shared_ptr<Anchor>> m_anchors;
    std::unique_ptr<DataTable> m_data;  // null until some data is set
    Partition* m_node = nullptr;        // the partition that holds this line
    std::uint32_t m_length = 0;         // invariant: == m_text.size()
    std::uint32_t m_dirty = 0;
    bool m_isLast = false;  // invariant: == (m_text ends with kEndOfFileMark)
    bool m_changed = false;
};

}  // namespace Vorlith::Model
