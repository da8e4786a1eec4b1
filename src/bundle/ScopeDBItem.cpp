/*
 * Creates a node's merged preference only when first asked for it, and keeps snippets in the order
 * they are added, dropping nulls.
 */
#include "src/bundle/ScopeDBItem.h"

namespace Vorlith::Bundle {

ScopeDBPreference& ScopeDBItem::MergedPreference() {
    if (!m_preference) m_preference = std::make_shared<ScopeDBPreference>();
    return *m_preference;
}

void ScopeDBItem::AddSnippet(std::shared_ptr<const IScopeDBSnippet> snippet) {
    if (snippet) m_snippets.push_back(std::move(snippet));
}

}  // namespace Vorlith::Bundle
