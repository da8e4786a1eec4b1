#pragma once

#include <memory>
#include <string>

#include "src/bundle/BundleTraits.h"
#include "src/bundle/KeyEquivalent.h"
#include "src/bundle/ScopeDBEntries.h"
#include "src/bundle/scope/ScopeSelector.h"

namespace Vorlith::Tool {
class PListDict;
}

namespace Vorlith::Bundle {

// A snippet file of a bundle's "Snippets" folder: a text template offered by
// its tab trigger or key equivalent where its selector matches.
class Snippet : public BundleItem, public IScopeDBSnippet {
public:
    BundleItemKind Kind() const override { return BundleItemKind::kSnippet; }
    const Tool::ScopeSelector& Scope() const override { return scope; }

    std::u16string content;
    Tool::ScopeSelector scope;
    KeyEquivalent keyEquivalent;
    std::u16string tabTrigger;
};

// Reads the keys of a snippet file's root dictionary; other keys are ignored,
// and a value that is not a string reads as empty text. Never null.
std::shared_ptr<Snippet> LoadSnippet(const Tool::PListDict& root);

}  // namespace Vorlith::Bundle
