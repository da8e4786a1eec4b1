#pragma once

#include <cstdint>

namespace Vorlith::Model {

// A place in a buffer: column (unit offset in the line's text), then line, both 0-based.
struct BufferPosition {
    std::uint32_t column = 0;
    std::uint32_t line = 0;

    friend bool operator==(const BufferPosition&, const BufferPosition&) = default;
};

}  // namespace Vorlith::Model
