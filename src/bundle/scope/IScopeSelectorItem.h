#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorlith::Tool {

class ScopeSelectorTraverser;

// What matching a selector against a scope path yields. `name` views the path
// (or the part of it being tested); the caller keeps the path alive.
struct ScopeMatchState {
    std::u16string_view name;
    bool matched = false;
    std::uint32_t rank = 0;   // leading path names skipped before the match started
    std::uint32_t score = 0;  // raised by each successful sequence match
};

// One element of a parsed scope selector: a scope name, a parenthesised
// alternation or a sequence. Elements are shared between a selector and the
// traversers that build and inspect it.
class IScopeSelectorItem {
public:
    virtual ~IScopeSelectorItem() = default;

    // Matches the element against the names of state.name from the first on.
    virtual void Match(ScopeMatchState& state) const = 0;
    // Whether the element matches the one scope name `name`.
    virtual bool Matches(std::u16string_view name) const = 0;
    virtual std::u16string ToString() const = 0;

    // Hands the element to the traverser, to change it or to inspect it.
    virtual void Accept(ScopeSelectorTraverser& traverser) = 0;
    virtual void Accept(ScopeSelectorTraverser& traverser) const = 0;
    // Hands each child (a sequence's elements, an alternation's alternatives),
    // or each excluded element of a sequence, to the traverser.
    virtual void TraverseElements(ScopeSelectorTraverser& traverser) const = 0;
    virtual void TraverseExclusions(ScopeSelectorTraverser& traverser) const = 0;
};

namespace detail {

// The next space-separated name of `path`, which is moved past it; empty at the end.
std::u16string_view NextScopeName(std::u16string_view& path);

// Matching an element that covers one name: the first name of the path.
void MatchFirstName(const IScopeSelectorItem& item, ScopeMatchState& state);

}  // namespace detail

}  // namespace Vorlith::Tool
