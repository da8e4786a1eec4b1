#pragma once

#include <memory>

#include "src/model/Anchor.h"
#include "src/model/BufferPosition.h"
#include "src/tool/EditContext.h"

namespace Vorlith::Model {
class Buffer;
}

namespace Vorlith::Tool {

// Two command anchors that follow a range while a command runs: the start
// with left gravity, the end with right gravity. They leave the buffer with
// this object. Positions outside the buffer are clamped into it.
class RangeAnchors {
public:
    RangeAnchors(Model::Buffer& buffer, Model::BufferPosition start, Model::BufferPosition end);
    ~RangeAnchors();
    RangeAnchors(const RangeAnchors&) = delete;
    RangeAnchors& operator=(const RangeAnchors&) = delete;

    // Where the range lies now. An anchor that a deletion swallowed reads as
    // the other one, or as the clamped place where it was put.
    EditRange Read() const;

private:
    Model::BufferPosition Clamp(Model::BufferPosition position) const;

    Model::Buffer& m_buffer;
    Model::BufferPosition m_placedStart;
    std::shared_ptr<Model::Anchor> m_start;
    std::shared_ptr<Model::Anchor> m_end;
};

}  // namespace Vorlith::Tool
