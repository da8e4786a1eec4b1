#pragma once

#include <cstdint>

namespace Vorlith::Model {

// Keys of the per-line data that other parts of the program hang on a line.
// A view keeps its own data under a key of its own at or above kLineDataFirstFree.
enum LineDataKey : std::uint32_t {
    kLineDataScopes = 0,       // the language engine's scope record
    kLineDataIndentation = 1,  // indentation level
    kLineDataFolding = 2,      // folding markers
    kLineDataDisplay = 3,      // first display line
    kLineDataSymbols = 4,      // symbols found on the line
    kLineDataFirstFree = 5,
};

// Data owned by a line on behalf of another part of the program. The line
// creates none of it; it deletes it with itself and tells it of every
// insertion and deletion of units so that it can shift its own columns. A
// replaced whole line (SetLineText) is not reported here: owners re-read the
// line on its LineUpdated event.
class LineData {
public:
    virtual ~LineData() = default;
    virtual void OnTextInserted(std::uint32_t column, std::uint32_t count) = 0;
    virtual void OnTextDeleted(std::uint32_t column, std::uint32_t count) = 0;
};

}  // namespace Vorlith::Model
