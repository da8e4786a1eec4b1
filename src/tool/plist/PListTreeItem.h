#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Vorlith::Tool {

// One element as the reader saw it, before conversion to typed nodes.
struct PListTreeItem {
    std::u16string name;  // "dict", "key", "string", "integer", ...
    std::u16string text;  // the last text run read while the element was innermost
    std::vector<std::shared_ptr<PListTreeItem>> children;
};

}  // namespace Vorlith::Tool
