/*
 * Keeps one line's text, anchors and per-line data consistent while its text is edited. Touch runs
 * after any change to the text: it resyncs the length and raises every dirty bit and the changed
 * flag. NotifyInserted and NotifyDeleted pass an edit inside the line to every data owner so it
 * can shift its own columns. The anchor routines apply the gravity rules: ShiftAnchorsRight for an
 * insertion, and RemoveAnchorsIn followed by ShiftAnchorsLeft for a deletion. Whenever this line
 * drops an anchor it nulls that anchor's m_owner, so an anchor never points at a line that no
 * longer lists it.
 */
#include "src/model/Line.h"

#include <algorithm>

namespace Vorlith::Model {

Line::Line(std::u16string text)
    : m_text(std::move(text)),
      m_length(static_cast<std::uint32_t>(m_text.size())),
      m_dirty(kLineStaleAll),  // nobody has read a new line yet
      m_isLast(!m_text.empty() && m_text.back() == kEndOfFileMark) {
    // A loaded file keeps every line for long: no spare capacity from building the text.
    if (m_text.capacity() > m_text.size() + 8) m_text.shrink_to_fit();
}

Line::~Line() { ReleaseAnchors(); }

std::u16string_view Line::GetContent() const {
    std::u16string_view text = m_text;
    // Dropping the last unit removes the terminator, e.g. "ab\n" (length 3) gives "ab"; the zero
    // case only guards a line built from empty text.
    return m_length == 0 ? text : text.substr(0, m_length - 1);
}

void Line::SetLast(bool last) {
    // Only the terminator changes, so the content and the anchors stay put; Touch then refreshes
    // the length, which grows by one only when the text was empty.
    const char16_t terminator = last ? kEndOfFileMark : kLineFeed;
    if (m_text.empty())
        m_text.push_back(terminator);
    else
        m_text.back() = terminator;
    m_isLast = last;
    Touch();
}

LineData* Line::GetData(std::uint32_t key) const {
    if (!m_data) return nullptr;
    // The table holds only a few keys, so a linear scan is used; SetData never stores a key twice.
    for (const auto& [k, data] : *m_data)
        if (k == key) return data.get();
    return nullptr;
}

void Line::SetData(std::uint32_t key, std::unique_ptr<LineData> data) {
    if (!m_data) {
        // Removing data from a line that has no table allocates nothing.
        if (!data) return;
        m_data = std::make_unique<DataTable>();
    }
    auto it = std::find_if(m_data->begin(), m_data->end(),
                           [key](const auto& entry) { return entry.first == key; });
    if (it != m_data->end()) {
        if (data)
            it->second = std::move(data);
        else
            m_data->erase(it);
    } else if (data) {
        m_data->emplace_back(key, std::move(data));
    }
    // Dropping the table once its last entry goes keeps a line without data free of heap memory.
    if (m_data->empty()) m_data.reset();
}

void Line::Touch() {
    m_length = static_cast<std::uint32_t>(m_text.size());
    // Every bit is raised, so the language engine and the view both re-read the line; m_changed is
    // cleared only through SetChanged.
    m_dirty |= kLineStaleAll;
    m_changed = true;
}

void Line::NotifyInserted(std::uint32_t column, std::uint32_t count) {
    // A zero-length edit is not reported, and a line without data has nobody to tell.
    if (!m_data || count == 0) return;
    for (auto& entry : *m_data) entry.second->OnTextInserted(column, count);
}

void Line::NotifyDeleted(std::uint32_t column, std::uint32_t count) {
    if (!m_data || count == 0) return;
    for (auto& entry : *m_data) entry.second->OnTextDeleted(column, count);
}

void Line::ShiftAnchorsRight(std::uint32_t column, std::uint32_t count) {
    for (auto& anchor : m_anchors) {
        // Rule A, e.g. inserting 3 units at column 5: an anchor at 7 moves to 10, one at 5 moves
        // to 8 only with right gravity, and a left-gravity one stays at 5.
        if (anchor->m_column > column || (anchor->m_column == column && anchor->m_rightGravity))
            anchor->m_column += count;
    }
}

void Line::RemoveAnchorsIn(std::uint32_t column, std::uint32_t count) {
    const std::uint32_t end = column + count;
    std::erase_if(m_anchors, [&](const std::shared_ptr<Anchor>& anchor) {
        const std::uint32_t c = anchor->m_column;
        // Rule B, e.g. deleting 2 units at column 4 (end 6): an anchor at 5, a right-gravity one
        // at 4 and a left-gravity one at 6 are removed and lose their owner; a left-gravity anchor
        // at 4 and a right-gravity one at 6 survive.
        const bool swallowed = (c > column && c < end) || (anchor->m_rightGravity && c == column) ||
                               (!anchor->m_rightGravity && c == end);
        if (swallowed) anchor->m_owner = nullptr;
        return swallowed;
    });
}

void Line::ShiftAnchorsLeft(std::uint32_t column, std::uint32_t count) {
    for (auto& anchor : m_anchors) {
        // Rule C, run after B: after deleting 2 at 4, survivors at 9 and a right-gravity 6 move to
        // 7 and 4; the clamp keeps the unsigned column from wrapping below 0.
        if (anchor->m_column > column || (anchor->m_column == column && anchor->m_rightGravity))
            anchor->m_column = anchor->m_column > count ? anchor->m_column - count : 0;
    }
}

std::vector<std::shared_ptr<Anchor>> Line::DetachAnchorsFrom(std::uint32_t column) {
    std::vector<std::shared_ptr<Anchor>> detached;
    std::erase_if(m_anchors, [&](std::shared_ptr<Anchor>& anchor) {
        const std::uint32_t c = anchor->m_column;
        // A left-gravity anchor exactly at the cut stays with this line; when detaching from 5, an
        // anchor at 7 leaves with column 2.
        if (c < column || (c == column && !anchor->m_rightGravity)) return false;
        anchor->m_column = c - column;
        anchor->m_owner = nullptr;
        // The moved-from pointer is then erased from m_anchors, so the anchor ends up only in the
        // returned list.
        detached.push_back(std::move(anchor));
        return true;
    });
    return detached;
}

void Line::AttachAnchor(std::shared_ptr<Anchor> anchor, std::uint32_t column) {
    // The column is clamped to the terminator's index, which is just past the content: on "ab\n" a
    // request for column 10 gives 2.
    anchor->m_column = std::min(column, m_length == 0 ? 0 : m_length - 1);
    anchor->m_owner = this;
    m_anchors.push_back(std::move(anchor));
}

void Line::ReleaseAnchors() {
    // Anchors can live on through other shared owners; a null owner tells them this line is gone.
    for (auto& anchor : m_anchors) anchor->m_owner = nullptr;
    m_anchors.clear();
}

}  // namespace Vorlith::Model
