#pragma once

#include <memory>
#include <vector>

#include "src/bundle/scope/IScopeSelectorItem.h"

namespace Vorlith::Tool {

class ScopeSelectorGroup;

// A parenthesised alternation, "(string | comment)": it matches a scope name
// when any alternative does. Invariant once parsed: at least one alternative.
class ScopeSelectorSelection : public IScopeSelectorItem {
public:
    const std::vector<std::shared_ptr<ScopeSelectorGroup>>& Alternatives() const {
        return m_alternatives;
    }
    void AddAlternative(std::shared_ptr<ScopeSelectorGroup> alternative);

    void Match(ScopeMatchState& state) const override;
    bool Matches(std::u16string_view name) const override;
    // "( " then each alternative followed by a space, with "|" before all but
    // the first, then ")": "( string |comment )".
    std::u16string ToString() const override;
    void Accept(ScopeSelectorTraverser& traverser) override;
    void Accept(ScopeSelectorTraverser& traverser) const override;
    void TraverseElements(ScopeSelectorTraverser& traverser) const override;
    void TraverseExclusions(ScopeSelectorTraverser&) const override {}

private:
    std::vector<std::shared_ptr<ScopeSelectorGroup>> m_alternatives;
};

}  // namespace Vorlith::Tool
