/*
 * Implements the three traversers the parser and callers use. The inserter places one element into
 * the element it visits. The validator decides whether a finished element is kept. The top-element
 * getter descends through first children to a name. Each static helper creates a fresh traverser,
 * lets the element Accept it and reads the single result field.
 */
#include "src/bundle/scope/ScopeSelectorTraverser.h"

#include <utility>

#include "src/bundle/scope/ScopeSelectorGroup.h"
#include "src/bundle/scope/ScopeSelectorItem.h"
#include "src/bundle/scope/ScopeSelectorSelection.h"

namespace Vorlith::Tool {

ScopeSelectorItemInserter::ScopeSelectorItemInserter(std::shared_ptr<IScopeSelectorItem> element,
                                                     bool exclusion)
    : m_element(std::move(element)), m_exclusion(exclusion) {}

void ScopeSelectorItemInserter::Visit(ScopeSelectorSelection& selection) {
    // Alternatives must be sequences, so a sequence is taken as it stands and any other element is
    // wrapped in a new one-element sequence. The exclusion flag plays no part here.
    auto group = std::dynamic_pointer_cast<ScopeSelectorGroup>(m_element);
    if (!group) {
        group = std::make_shared<ScopeSelectorGroup>();
        group->AddElement(m_element);
    }
    selection.AddAlternative(std::move(group));
    m_inserted = true;
}

void ScopeSelectorItemInserter::Visit(ScopeSelectorGroup& group) {
    if (m_exclusion) {
        group.AddExclusion(m_element);
    } else {
        group.AddElement(m_element);
    }
    m_inserted = true;
}

bool ScopeSelectorItemValidator::IsValid(const IScopeSelectorItem& element) {
    ScopeSelectorItemValidator validator;
    element.Accept(validator);
    return validator.Valid();
}

void ScopeSelectorItemValidator::Visit(const ScopeSelectorItem& item) {
    m_valid = !item.Name().empty();
}

void ScopeSelectorItemValidator::Visit(const ScopeSelectorSelection& selection) {
    m_valid = !selection.Alternatives().empty();
}

void ScopeSelectorItemValidator::Visit(const ScopeSelectorGroup& group) {
    // A sequence of exclusions alone survives. For example, "- a" keeps a sequence with no
    // elements and one exclusion.
    m_valid = !group.Elements().empty() || !group.Exclusions().empty();
}

const ScopeSelectorItem* ScopeTopElementGetter::Get(const IScopeSelectorItem& element) {
    ScopeTopElementGetter getter;
    element.Accept(getter);
    return getter.Result();
}

// A name ends the descent, and the result points into the selector, so it lives only as long as
// the selector does.
void ScopeTopElementGetter::Visit(const ScopeSelectorItem& item) { m_result = &item; }

// Only the first child is looked into: a sequence of exclusions only, or an
// alternation whose first alternative is one, gives no name.
void ScopeTopElementGetter::Visit(const ScopeSelectorSelection& selection) {
    if (!selection.Alternatives().empty())
        std::as_const(*selection.Alternatives().front()).Accept(*this);
}

void ScopeTopElementGetter::Visit(const ScopeSelectorGroup& group) {
    if (!group.Elements().empty()) std::as_const(*group.Elements().front()).Accept(*this);
}

}  // namespace Vorlith::Tool
