#pragma once

#include <string>

#include "src/bundle/scope/IScopeSelectorItem.h"

namespace Vorlith::Tool {

// One scope name of a selector. It matches every path name that starts with it:
// "string" matches "string.quoted" and also "strings.x" (no check for a dot).
class ScopeSelectorItem : public IScopeSelectorItem {
public:
    explicit ScopeSelectorItem(std::u16string name) : m_name(std::move(name)) {}

    const std::u16string& Name() const { return m_name; }

    void Match(ScopeMatchState& state) const override;
    bool Matches(std::u16string_view name) const override;
    std::u16string ToString() const override { return m_name; }
    void Accept(ScopeSelectorTraverser& traverser) override;
    void Accept(ScopeSelectorTraverser& traverser) const override;
    void TraverseElements(ScopeSelectorTraverser&) const override {}
    void TraverseExclusions(ScopeSelectorTraverser&) const override {}

private:
    std::u16string m_name;
};

}  // namespace Vorlith::Tool
