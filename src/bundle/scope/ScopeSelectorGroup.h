#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "src/bundle/scope/IScopeSelectorItem.h"

namespace Vorlith::Tool {

// A sequence, "meta.block string": its elements must match consecutive names
// of a path, one name each, from the path's first name on. Elements written
// after a lone "-" are kept as exclusions; they are printed but not consulted
// when matching. Invariant once parsed: elements or exclusions are not empty.
class ScopeSelectorGroup : public IScopeSelectorItem {
public:
    const std::vector<std::shared_ptr<IScopeSelectorItem>>& Elements() const { return m_elements; }
    const std::vector<std::shared_ptr<IScopeSelectorItem>>& Exclusions() const {
        return m_exclusions;
    }
    void AddElement(std::shared_ptr<IScopeSelectorItem> element);
    void AddExclusion(std::shared_ptr<IScopeSelectorItem> element);

    // Matched, with the score raised by 1, when every element matches its name;
    // not matched, with the score reset, when one does not; left as it was
    // when the path has fewer names than the sequence has elements.
    void Match(ScopeMatchState& state) const override;
    // Whether the elements match the first names of a path already split into
    // names, one each (the outcome of Match without the state).
    bool MatchesNames(std::span<const std::u16string_view> names) const;
    // Whether any element of the sequence matches the one name.
    bool Matches(std::u16string_view name) const override;
    // "a b", and with exclusions "a b - c d".
    std::u16string ToString() const override;
    void Accept(ScopeSelectorTraverser& traverser) override;
    void Accept(ScopeSelectorTraverser& traverser) const override;
    void TraverseElements(ScopeSelectorTraverser& traverser) const override;
    void TraverseExclusions(ScopeSelectorTraverser& traverser) const override;

private:
    std::vector<std::shared_ptr<IScopeSelectorItem>> m_elements;
    std::vector<std::shared_ptr<IScopeSelectorItem>> m_exclusions;
};

}  // namespace Vorlith::Tool
