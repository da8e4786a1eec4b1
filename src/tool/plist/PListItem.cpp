/*
 * Implements the visitor walk, the lookups, the pair constructors and deep comparison for the
 * property-list tree. Accept calls the visitor on a node first and goes into the node's contents
 * only when the visitor returns kVisitContinue. Arrays and dictionaries walk their children
 * through AcceptChildren. FindRootDict searches depth-first for the first dictionary, and
 * PListItemsEqual compares two trees node by node, in order.
 */
#include "src/tool/plist/PListItem.h"

#include <new>

namespace Vorlith::Tool {

namespace {

template <typename Items>
int AcceptChildren(const Items& items, PListVisitor& visitor) {
    int result = kVisitContinue;
    for (const auto& item : items) {
        // Null children are skipped and leave the result unchanged.
        if (!item) continue;
        result = item->Accept(visitor);
        // Only kVisitStop ends the loop; kVisitSkipChildren does not. The result of the last child
        // visited is returned, so a container whose last child skipped returns kVisitSkipChildren.
        if (result == kVisitStop) break;
    }
    return result;
}

template <typename Items>
bool SequencesEqual(const Items& x, const Items& y) {
    // Order counts here: two dictionaries with the same pairs in a different order are unequal.
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!PListItemsEqual(x[i].get(), y[i].get())) return false;
    }
    return true;
}

std::shared_ptr<PListDict> FindDict(const std::shared_ptr<PListItem>& item) {
    if (!item) return nullptr;
    // A string matches no case and gives null. For an array holding a string and then a
    // dictionary, the loop returns the dictionary at index 1.
    switch (item->GetType()) {
        case PListItem::kDict:
            return std::static_pointer_cast<PListDict>(item);
        case PListItem::kPair:
            return FindDict(static_cast<const PListPair&>(*item).Value());
        case PListItem::kArray:
            for (const auto& child : static_cast<const PListArray&>(*item).Items()) {
                if (auto found = FindDict(child)) return found;
            }
            break;
    }
    return nullptr;
}

}  // namespace

int PListString::Accept(PListVisitor& visitor) const { return visitor.VisitString(*this); }

int PListPair::Accept(PListVisitor& visitor) const {
    const int result = visitor.VisitPair(*this);
    // A skip or stop from the pair's own visit leaves its value unvisited.
    if (result != kVisitContinue) return result;
    return m_value ? m_value->Accept(visitor) : kVisitContinue;
}

int PListArray::Accept(PListVisitor& visitor) const {
    const int result = visitor.VisitArray(*this);
    return result != kVisitContinue ? result : AcceptChildren(m_items, visitor);
}

int PListDict::Accept(PListVisitor& visitor) const {
    const int result = visitor.VisitDict(*this);
    return result != kVisitContinue ? result : AcceptChildren(m_pairs, visitor);
}

const std::u16string& GetString(const PListItem* item) {
    // A static empty string lets the function return a reference even when there is no text.
    static const std::u16string kEmpty;
    if (!item || item->GetType() != PListItem::kString) return kEmpty;
    return static_cast<const PListString*>(item)->Text();
}

std::shared_ptr<PListDict> FindRootDict(const PListContainer& container) {
    for (const auto& item : container.items) {
        if (auto found = FindDict(item)) return found;
    }
    return nullptr;
}

std::shared_ptr<PListDict> FindRootDict(const std::shared_ptr<PListContainer>& container) {
    return container ? FindRootDict(*container) : nullptr;
}

std::shared_ptr<PListPair> MakeStringPair(std::u16string key, std::u16string text) {
    try {
        return std::make_shared<PListPair>(std::move(key),
                                           std::make_shared<PListString>(std::move(text)));
    } catch (const std::bad_alloc&) {
        // Only allocation failure is caught and turned into null.
        return nullptr;
    }
}

std::shared_ptr<PListPair> MakePair(std::u16string key, std::shared_ptr<PListItem> item) {
    try {
        return std::make_shared<PListPair>(std::move(key), std::move(item));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool Append(const std::shared_ptr<PListItem>& container, std::shared_ptr<PListItem> item) {
    if (!container || !item) return false;
    switch (container->GetType()) {
        case PListItem::kArray:
            static_cast<PListArray&>(*container).Add(std::move(item));
            return true;
        case PListItem::kDict:
            // A dictionary holds only pairs, so the item's type is checked before the static cast.
            if (item->GetType() != PListItem::kPair) return false;
            static_cast<PListDict&>(*container).Add(std::static_pointer_cast<PListPair>(item));
            return true;
    }
    return false;
}

bool PListItemsEqual(const PListItem* a, const PListItem* b) {
    // With one null, a == b is false; with two nulls, it is true.
    if (!a || !b) return a == b;
    if (a->GetType() != b->GetType()) return false;
    switch (a->GetType()) {
        case PListItem::kString:
            // Both items are strings here, so GetString returns each one's text.
            return GetString(a) == GetString(b);
        case PListItem::kPair: {
            const auto& x = static_cast<const PListPair&>(*a);
            const auto& y = static_cast<const PListPair&>(*b);
            return x.Key() == y.Key() && PListItemsEqual(x.Value().get(), y.Value().get());
        }
        case PListItem::kArray:
            return SequencesEqual(static_cast<const PListArray&>(*a).Items(),
                                  static_cast<const PListArray&>(*b).Items());
        case PListItem::kDict:
            return SequencesEqual(static_cast<const PListDict&>(*a).Pairs(),
                                  static_cast<const PListDict&>(*b).Pairs());
    }
    return false;
}

bool PListContainersEqual(const PListContainer& a, const PListContainer& b) {
    return SequencesEqual(a.items, b.items);
}

}  // namespace Vorlith::Tool
