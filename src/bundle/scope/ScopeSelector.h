#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/bundle/scope/IScopeSelectorItem.h"
#include "src/bundle/scope/ScopeSelectorGroup.h"

// Scope selectors: the "scope" strings of bundle items and theme entries.
//
//   ScopeSelector selector = ParseSelector(u"comment, (string | constant) - invalid");
//   ScopeMatchState state = MatchSelector(selector, u"source.c meta.block string.quoted");
//   if (state.matched) Prefer(item, state.rank, state.score);
//
// A selector is a list of top-level alternatives. Each must match consecutive
// names of the path; a match that starts further right (nearer the innermost
// scope) has a higher rank. Callers compare results by rank, then score.
namespace Vorlith::Tool {

// The parsed form of one "scope" string; empty matches every path.
using ScopeSelector = std::vector<std::shared_ptr<ScopeSelectorGroup>>;

// Never fails: empty names, empty parentheses and empty alternatives vanish,
// a missing ")" is closed at the end and a surplus ")" ends the alternative.
// "," separates top-level alternatives; inside parentheses it acts like "|".
ScopeSelector ParseSelector(std::u16string_view text);

// The best match of any alternative against `path` (scope names separated by
// spaces, outermost first). Exclusions are not consulted. Allocates nothing.
ScopeMatchState MatchSelector(const ScopeSelector& selector, std::u16string_view path);

// The alternatives' texts joined by ", ".
std::u16string ToString(const ScopeSelector& selector);

}  // namespace Vorlith::Tool
