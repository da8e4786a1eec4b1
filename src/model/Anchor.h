#pragma once

#include <cstdint>

namespace Vorlith::Model {

class Line;

// A tracked column on one line that moves with the text. Held by shared
// pointer; the line that holds it is its owner (null once it was removed, by
// Buffer::RemoveAnchor, by a deletion that swallowed it or with its line).
// A left-gravity anchor stays before text inserted at its column (the start of
// a range); a right-gravity anchor moves behind it (the end of a range).
class Anchor {
public:
    static constexpr std::int32_t kCommandAnchor = 2;  // kind of the edit commands' anchors

    Anchor(std::int32_t kind, bool rightGravity) : m_kind(kind), m_rightGravity(rightGravity) {}
    virtual ~Anchor() = default;

    std::int32_t GetKind() const { return m_kind; }
    std::uint32_t GetColumn() const { return m_column; }
    bool HasRightGravity() const { return m_rightGravity; }
    Line* GetOwner() const { return m_owner; }
    bool IsAttached() const { return m_owner != nullptr; }

private:
    friend class Line;
    friend class Buffer;

    std::int32_t m_kind;
    std::uint32_t m_column = 0;  // invariant while attached: <= owner's length - 1
    bool m_rightGravity;
    Line* m_owner = nullptr;
};

}  // namespace Vorlith::Model
