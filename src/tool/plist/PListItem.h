#pragma once

#include <memory>
#include <string>
#include <vector>

// The typed tree of a property list: strings, key/value pairs, arrays and
// dictionaries. Every scalar of a file (integer, real, date, data, true, false)
// is a string holding the element's text. Dictionaries keep their pairs in file
// order, duplicates included; readers scan them pair by pair.
//
//   auto dict = std::make_shared<PListDict>();
//   Append(dict, MakeStringPair(u"name", u"Twilight"));
//   for (const auto& pair : dict->Pairs())
//       if (pair->Key() == u"name") use(GetString(pair->Value()));
namespace Vorlith::Tool {

class PListString;
class PListPair;
class PListArray;
class PListDict;

// What a visit returns: go on into the node's children, skip them, or stop the whole walk.
inline constexpr int kVisitContinue = 0;
inline constexpr int kVisitSkipChildren = 1;
inline constexpr int kVisitStop = 2;

class PListVisitor {
public:
    virtual ~PListVisitor() = default;
    virtual int VisitString(const PListString&) { return kVisitContinue; }
    virtual int VisitPair(const PListPair&) { return kVisitContinue; }
    virtual int VisitArray(const PListArray&) { return kVisitContinue; }
    virtual int VisitDict(const PListDict&) { return kVisitContinue; }
};

class PListItem {
public:
    enum Type { kString = 0, kPair = 1, kArray = 2, kDict = 3 };

    virtual ~PListItem() = default;
    virtual int GetType() const = 0;
    // A pair enters its value, a container its children in order, each stopping
    // when a child returns kVisitStop; the result is the last one obtained.
    virtual int Accept(PListVisitor& visitor) const = 0;
};

class PListString : public PListItem {
public:
    explicit PListString(std::u16string text = {}) : m_text(std::move(text)) {}
    int GetType() const override { return kString; }
    int Accept(PListVisitor& visitor) const override;

    const std::u16string& Text() const { return m_text; }
    void SetText(std::u16string text) { m_text = std::move(text); }

private:
    std::u16string m_text;
};

class PListPair : public PListItem {
public:
    PListPair(std::u16string key, std::shared_ptr<PListItem> value)
        : m_key(std::move(key)), m_value(std::move(value)) {}
    int GetType() const override { return kPair; }
    int Accept(PListVisitor& visitor) const override;

    const std::u16string& Key() const { return m_key; }
    const std::shared_ptr<PListItem>& Value() const { return m_value; }  // may be null
    void SetValue(std::shared_ptr<PListItem> value) { m_value = std::move(value); }

private:
    std::u16string m_key;
    std::shared_ptr<PListItem> m_value;
};

class PListArray : public PListItem {
public:
    int GetType() const override { return kArray; }
    int Accept(PListVisitor& visitor) const override;

    const std::vector<std::shared_ptr<PListItem>>& Items() const { return m_items; }
    void Add(std::shared_ptr<PListItem> item) { m_items.push_back(std::move(item)); }

private:
    std::vector<std::shared_ptr<PListItem>> m_items;
};

class PListDict : public PListItem {
public:
    int GetType() const override { return kDict; }
    int Accept(PListVisitor& visitor) const override;

    const std::vector<std::shared_ptr<PListPair>>& Pairs() const { return m_pairs; }
    void Add(std::shared_ptr<PListPair> pair) { m_pairs.push_back(std::move(pair)); }

private:
    std::vector<std::shared_ptr<PListPair>> m_pairs;
};

// The typed top-level elements of one file, in file order (normally one dictionary).
struct PListContainer {
    std::vector<std::shared_ptr<PListItem>> items;
};

// The text of a string node; empty for any other node and for null.
const std::u16string& GetString(const PListItem* item);
inline const std::u16string& GetString(const std::shared_ptr<PListItem>& item) {
    return GetString(item.get());
}

// The first dictionary of a depth-first walk over the container's items (a node
// before its children, a pair through its value); null when there is none.
std::shared_ptr<PListDict> FindRootDict(const std::shared_ptr<PListContainer>& container);
std::shared_ptr<PListDict> FindRootDict(const PListContainer& container);

// Null when memory runs out; callers skip null pairs.
std::shared_ptr<PListPair> MakeStringPair(std::u16string key, std::u16string text);
std::shared_ptr<PListPair> MakePair(std::u16string key, std::shared_ptr<PListItem> item);

// Appends to an array's items or a dictionary's pairs. False, with nothing
// changed, for a null item, a container of another kind, or a dictionary entry
// that is not a pair.
bool Append(const std::shared_ptr<PListItem>& container, std::shared_ptr<PListItem> item);

// Same shape, keys and texts; two nulls are equal.
bool PListItemsEqual(const PListItem* a, const PListItem* b);
bool PListContainersEqual(const PListContainer& a, const PListContainer& b);

}  // namespace Vorlith::Tool
