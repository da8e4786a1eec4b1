#pragma once

#include <stdexcept>

namespace Vorlith::Tool {

// Raised when a buffer is asked for a line that does not exist.
class PartitionListException : public std::runtime_error {
public:
    PartitionListException() : std::runtime_error("") {}
};

}  // namespace Vorlith::Tool
