#include "src/bundle/BundleLint.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <system_error>

#include "libkel_onig/Pattern.h"
#include "src/bundle/Bundle.h"
#include "src/bundle/KeyEquivalent.h"
#include "src/bundle/Preference.h"
#include "src/tool/plist/PListLoader.h"

namespace Vorlith::Bundle {

namespace {

struct ItemFolder {
    const char* name;
    const char* suffix;
};

constexpr ItemFolder kItemFolders[] = {
    {kSyntaxesFolder, ".tmLanguage"},
    {kPreferencesFolder, ".tmPreferences"},
    {kCommandsFolder, ".tmCommand"},
    {kSnippetsFolder, ".tmSnippet"},
};

std::vector<std::filesystem::path> SortedFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

class Linter {
public:
    void LintBundle(const std::filesystem::path& bundle) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(bundle / "info.plist", ec))
            Load(bundle / "info.plist");
        for (const ItemFolder& folder : kItemFolders) {
            for (const auto& file : SortedFiles(bundle / folder.name)) {
                if (IsItemFileName(file.filename().string(), folder.suffix))
                    LintItem(file, folder.name);
            }
        }
    }

    std::vector<LintProblem> problems;

private:
    std::shared_ptr<Tool::PListDict> Load(const std::filesystem::path& file) {
        auto root = Tool::FindRootDict(Tool::PListLoader().Load(file));
        if (!root) problems.push_back({LintProblem::Kind::kNotPropertyList, file, {}, {}, {}});
        return root;
    }

    void LintItem(const std::filesystem::path& file, std::string_view folder) {
        const auto root = Load(file);
        if (!root) return;
        for (const auto& pair : root->Pairs()) {
            if (!pair) continue;
            const std::u16string& text = Tool::GetString(pair->Value());
            // An empty key equivalent only says that the item has no key.
            if (pair->Key() == u"keyEquivalent" && !text.empty() && !ParseKeyEquivalent(text).valid)
                problems.push_back({LintProblem::Kind::kInvalidKeyEquivalent, file, {}, text, {}});
            if (pair->Key() == u"uuid" && !text.empty()) {
                const auto [earlier, inserted] = m_uuids.emplace(text, file);
                if (!inserted)
                    problems.push_back(
                        {LintProblem::Kind::kDuplicateUUID, file, {}, text, earlier->second});
            }
        }
        if (folder == kSyntaxesFolder) LintGrammarExpressions(file, *root);
        if (folder != kPreferencesFolder) return;
        const auto loaded = LoadPreference(*root);
        for (const auto& item : loaded->items) {
            if (IsPreferencePatternKey(item->key) && !item->value.empty() && !item->pattern)
                problems.push_back(
                    {LintProblem::Kind::kExpressionNotCompiling, file, item->key, item->value, {}});
        }
    }

    // The expressions of a grammar that compile on their own: every "match" and
    // "begin" of every rule, and the folding markers. An "end" may refer to the
    // groups of its "begin", so it is only compiled once the begin has matched.
    void LintGrammarExpressions(const std::filesystem::path& file, const Tool::PListItem& node) {
        if (node.GetType() == Tool::PListItem::kArray) {
            for (const auto& child : static_cast<const Tool::PListArray&>(node).Items())
                if (child) LintGrammarExpressions(file, *child);
            return;
        }
        if (node.GetType() != Tool::PListItem::kDict) return;
        for (const auto& pair : static_cast<const Tool::PListDict&>(node).Pairs()) {
            if (!pair || !pair->Value()) continue;
            const std::u16string& key = pair->Key();
            const std::u16string& text = Tool::GetString(pair->Value());
            if ((key == u"match" || key == u"begin" || key == u"foldingStartMarker" ||
                 key == u"foldingStopMarker") &&
                !text.empty() && !libkel_onig::CreatePattern(text))
                problems.push_back(
                    {LintProblem::Kind::kExpressionNotCompiling, file, key, text, {}});
            LintGrammarExpressions(file, *pair->Value());
        }
    }

    std::map<std::u16string, std::filesystem::path> m_uuids;
};

}  // namespace

const char* LintProblemName(LintProblem::Kind kind) {
    switch (kind) {
        case LintProblem::Kind::kNotPropertyList:
            return "not a property list";
        case LintProblem::Kind::kExpressionNotCompiling:
            return "expression does not compile";
        case LintProblem::Kind::kInvalidKeyEquivalent:
            return "invalid key equivalent";
        case LintProblem::Kind::kDuplicateUUID:
            return "duplicate UUID";
    }
    return "";
}

std::vector<LintProblem> LintBundles(const std::vector<std::filesystem::path>& folders) {
    Linter linter;
    for (const auto& bundle : ListBundleFolders(folders)) linter.LintBundle(bundle);
    return std::move(linter.problems);
}

}  // namespace Vorlith::Bundle
