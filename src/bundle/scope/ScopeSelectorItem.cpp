/*
 * Implements one selector name: it matches names by prefix, leaves matching of a whole path to
 * detail::MatchFirstName, and hands itself to traversers.
 */
#include "src/bundle/scope/ScopeSelectorItem.h"

#include "src/bundle/scope/ScopeSelectorTraverser.h"

namespace Vorlith::Tool {

void ScopeSelectorItem::Match(ScopeMatchState& state) const {
    detail::MatchFirstName(*this, state);
}

// An empty name would match every name; the parser's validator drops such items.
bool ScopeSelectorItem::Matches(std::u16string_view name) const { return name.starts_with(m_name); }

void ScopeSelectorItem::Accept(ScopeSelectorTraverser& traverser) { traverser.Visit(*this); }

void ScopeSelectorItem::Accept(ScopeSelectorTraverser& traverser) const { traverser.Visit(*this); }

}  // namespace Vorlith::Tool
