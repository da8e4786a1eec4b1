/*
 * Builds a Snippet from a plist dictionary by walking its pairs and copying the text of the known
 * keys into fields.
 */
#include "src/bundle/Snippet.h"

#include "src/tool/plist/PListItem.h"

namespace Vorlith::Bundle {

std::shared_ptr<Snippet> LoadSnippet(const Tool::PListDict& root) {
    auto snippet = std::make_shared<Snippet>();
    for (const auto& pair : root.Pairs()) {
        // Null pairs are skipped.
        if (!pair) continue;
        const std::u16string& key = pair->Key();
        // The text is read before the key is checked. A repeated key overwrites the earlier value,
        // so the last one counts.
        const std::u16string& text = Tool::GetString(pair->Value());
        if (key == u"name") {
            snippet->name = text;
        } else if (key == u"content") {
            snippet->content = text;
        } else if (key == u"scope") {
            // Parsed into a selector here, so the database can file the snippet under that
            // selector's keys.
            snippet->scope = Tool::ParseSelector(text);
        } else if (key == u"keyEquivalent") {
            snippet->keyEquivalent = ParseKeyEquivalent(text);
        } else if (key == u"tabTrigger") {
            snippet->tabTrigger = text;
        } else if (key == u"uuid") {
            snippet->uuid = text;
        }
    }
    return snippet;
}

}  // namespace Vorlith::Bundle
