#pragma once

#include <memory>

namespace Vorlith::Tool {

class IScopeSelectorItem;
class ScopeSelectorItem;
class ScopeSelectorSelection;
class ScopeSelectorGroup;

// A visitor over selector elements. An element hands itself to Visit through
// its Accept; a traverser that wants the children asks the element to traverse
// them. Every Visit does nothing unless overridden.
class ScopeSelectorTraverser {
public:
    virtual ~ScopeSelectorTraverser() = default;

    virtual void Visit(ScopeSelectorItem&) {}
    virtual void Visit(ScopeSelectorSelection&) {}
    virtual void Visit(ScopeSelectorGroup&) {}
    virtual void Visit(const ScopeSelectorItem&) {}
    virtual void Visit(const ScopeSelectorSelection&) {}
    virtual void Visit(const ScopeSelectorGroup&) {}
};

// Puts one element into the element it visits: a group takes it into its
// sequence, or into its exclusions; an alternation takes it as an alternative
// (an element that is not a sequence is wrapped in one first).
class ScopeSelectorItemInserter : public ScopeSelectorTraverser {
public:
    ScopeSelectorItemInserter(std::shared_ptr<IScopeSelectorItem> element, bool exclusion);

    void Visit(ScopeSelectorSelection& selection) override;
    void Visit(ScopeSelectorGroup& group) override;
    using ScopeSelectorTraverser::Visit;

    bool Inserted() const { return m_inserted; }

private:
    std::shared_ptr<IScopeSelectorItem> m_element;
    bool m_exclusion;
    bool m_inserted = false;
};

// Whether a finished element survives parsing: a name that is not empty, an
// alternation with an alternative, a sequence with elements or exclusions.
class ScopeSelectorItemValidator : public ScopeSelectorTraverser {
public:
    static bool IsValid(const IScopeSelectorItem& element);

    void Visit(const ScopeSelectorItem& item) override;
    void Visit(const ScopeSelectorSelection& selection) override;
    void Visit(const ScopeSelectorGroup& group) override;
    using ScopeSelectorTraverser::Visit;

    bool Valid() const { return m_valid; }

private:
    bool m_valid = false;
};

// The first scope name of an element: for a sequence its first element's, for
// an alternation its first alternative's. Null when there is none (a sequence
// of exclusions only).
class ScopeTopElementGetter : public ScopeSelectorTraverser {
public:
    static const ScopeSelectorItem* Get(const IScopeSelectorItem& element);

    void Visit(const ScopeSelectorItem& item) override;
    void Visit(const ScopeSelectorSelection& selection) override;
    void Visit(const ScopeSelectorGroup& group) override;
    using ScopeSelectorTraverser::Visit;

    const ScopeSelectorItem* Result() const { return m_result; }

private:
    const ScopeSelectorItem* m_result = nullptr;
};

}  // namespace Vorlith::Tool
