/*
 * Implements a sequence of selector elements: it matches the leading names of a path, prints
 * itself with its exclusions, and hands its children to traversers as const elements.
 */
#include "src/bundle/scope/ScopeSelectorGroup.h"

#include <utility>

#include "src/bundle/scope/ScopeSelectorTraverser.h"

namespace Vorlith::Tool {

void ScopeSelectorGroup::AddElement(std::shared_ptr<IScopeSelectorItem> element) {
    m_elements.push_back(std::move(element));
}

void ScopeSelectorGroup::AddExclusion(std::shared_ptr<IScopeSelectorItem> element) {
    m_exclusions.push_back(std::move(element));
}

// Names are read one by one from state.name. A path longer than the sequence still matches: "meta
// string" against "meta.block string.quoted x" succeeds, and "x" is ignored.
void ScopeSelectorGroup::Match(ScopeMatchState& state) const {
    std::u16string_view rest = state.name;
    for (const auto& element : m_elements) {
        const std::u16string_view name = detail::NextScopeName(rest);
        if (name.empty()) return;
        if (!element->Matches(name)) {
            state.matched = false;
            state.score = 0;
            return;
        }
    }
    state.matched = true;
    // The score accumulates, so a state passed through Match several times counts every success.
    ++state.score;
}

bool ScopeSelectorGroup::MatchesNames(std::span<const std::u16string_view> names) const {
    // A path shorter than the sequence fails here, while Match leaves the state untouched in that
    // case.
    if (names.size() < m_elements.size()) return false;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (!m_elements[i]->Matches(names[i])) return false;
    }
    return true;
}

// This is used when the sequence is an alternative inside parentheses, so "(a b | c)" matches a
// name that starts with a, b or c.
bool ScopeSelectorGroup::Matches(std::u16string_view name) const {
    for (const auto& element : m_elements) {
        if (element->Matches(name)) return true;
    }
    return false;
}

std::u16string ScopeSelectorGroup::ToString() const {
    std::u16string text;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (i > 0) text += u' ';
        text += m_elements[i]->ToString();
    }
    if (!m_exclusions.empty()) {
        text += u" -";
        for (const auto& excluded : m_exclusions) {
            text += u' ';
            text += excluded->ToString();
        }
    }
    return text;
}

void ScopeSelectorGroup::Accept(ScopeSelectorTraverser& traverser) { traverser.Visit(*this); }

void ScopeSelectorGroup::Accept(ScopeSelectorTraverser& traverser) const { traverser.Visit(*this); }

void ScopeSelectorGroup::TraverseElements(ScopeSelectorTraverser& traverser) const {
    // std::as_const selects the const Accept, which reaches the const Visit overloads that the
    // validator and the top-element getter override.
    for (const auto& element : m_elements) std::as_const(*element).Accept(traverser);
}

void ScopeSelectorGroup::TraverseExclusions(ScopeSelectorTraverser& traverser) const {
    for (const auto& element : m_exclusions) std::as_const(*element).Accept(traverser);
}

}  // namespace Vorlith::Tool
