/*
 * Implements a parenthesised alternation: it matches one name through its alternatives, prints
 * them, and lets traversers visit them as const sequences.
 */
#include "src/bundle/scope/ScopeSelectorSelection.h"

#include <utility>

#include "src/bundle/scope/ScopeSelectorGroup.h"
#include "src/bundle/scope/ScopeSelectorTraverser.h"

namespace Vorlith::Tool {

void ScopeSelectorSelection::AddAlternative(std::shared_ptr<ScopeSelectorGroup> alternative) {
    m_alternatives.push_back(std::move(alternative));
}

// It shares detail::MatchFirstName with ScopeSelectorItem, so for a path it behaves like a single
// name.
void ScopeSelectorSelection::Match(ScopeMatchState& state) const {
    detail::MatchFirstName(*this, state);
}

// Example "(string | comment)" against "comment.line": the first alternative's element fails and
// the second matches, so the result is true.
bool ScopeSelectorSelection::Matches(std::u16string_view name) const {
    for (const auto& alternative : m_alternatives) {
        if (alternative->Matches(name)) return true;
    }
    return false;
}

std::u16string ScopeSelectorSelection::ToString() const {
    std::u16string text = u"( ";
    for (std::size_t i = 0; i < m_alternatives.size(); ++i) {
        if (i > 0) text += u'|';
        text += m_alternatives[i]->ToString();
        text += u' ';
    }
    text += u')';
    return text;
}

void ScopeSelectorSelection::Accept(ScopeSelectorTraverser& traverser) { traverser.Visit(*this); }

void ScopeSelectorSelection::Accept(ScopeSelectorTraverser& traverser) const {
    traverser.Visit(*this);
}

void ScopeSelectorSelection::TraverseElements(ScopeSelectorTraverser& traverser) const {
    // Only alternatives are traversed; an alternation holds no exclusions.
    for (const auto& alternative : m_alternatives) std::as_const(*alternative).Accept(traverser);
}

}  // namespace Vorlith::Tool
