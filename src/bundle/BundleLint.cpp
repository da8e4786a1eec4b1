/*
 * Checks bundle folders and gathers every problem found into one list. A Linter reads each
 * bundle's info.plist, then its item folders in a fixed order, loading each property list. Item
 * files are checked for key equivalents, for UUIDs shared with any earlier file, for grammar
 * expressions and for preference patterns. Grammars read along the way are kept in one GrammarList
 * across all bundles. Includes can therefore only be checked after the last bundle: LintBundles
 * calls LintIncludes once at the end, which is why those reports follow all others.
 */
#include "src/bundle/BundleLint.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "libkel_onig/Pattern.h"
#include "src/bundle/Bundle.h"
#include "src/bundle/KeyEquivalent.h"
#include "src/bundle/Preference.h"
#include "src/bundle/grammar/GrammarList.h"
#include "src/bundle/grammar/GrammarLoader.h"
#include "src/tool/plist/PListLoader.h"

namespace Vorlith::Bundle {

namespace {

// Pairs an item folder of a bundle with the file suffix its item files carry.
struct ItemFolder {
    const char* name;
    const char* suffix;
};

// Folders are linted in this order within each bundle. A UUID repeated across folders is therefore
// reported against the file that comes later in this order.
constexpr ItemFolder kItemFolders[] = {
    {kSyntaxesFolder, ".tmLanguage"},
    {kPreferencesFolder, ".tmPreferences"},
    {kCommandsFolder, ".tmCommand"},
    {kSnippetsFolder, ".tmSnippet"},
};

// Lists the entries of a folder that are not folders, sorted by path. A missing or unreadable
// folder yields an empty list, and an error partway through ends the walk with what was read so
// far. An entry whose type cannot be read counts as a file.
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
    // info.plist is only checked to be a property list; its dictionary is not used here. An item
    // folder that does not exist adds nothing.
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

    // Filled in the order problems are found; LintBundles moves it out at the end.
    std::vector<LintProblem> problems;

private:
    // Returns the root dictionary, or null after recording kNotPropertyList. Callers rely on that
    // report being made here and add none of their own.
    std::shared_ptr<Tool::PListDict> Load(const std::filesystem::path& file) {
        auto root = Tool::FindRootDict(Tool::PListLoader().Load(file));
        if (!root) problems.push_back({LintProblem::Kind::kNotPropertyList, file, {}, {}, {}});
        return root;
    }

    // Only the top-level keys of the item are checked for key equivalents and UUIDs. m_uuids lives
    // for the whole run, so a UUID repeated in another bundle is caught too, and the first file
    // that used it is named as otherFile.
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
        // Syntaxes are checked expression by expression, then loaded so that LintIncludes can
        // resolve them. filePath lets an unresolved include name its grammar's file. A grammar
        // that LoadLanguage rejects is not added.
        if (folder == kSyntaxesFolder) {
            LintGrammarExpressions(file, *root);
            if (auto language = LoadLanguage(root.get())) {
                language->filePath = file;
                m_grammars.Add(std::move(language));
            }
        }
        if (folder != kPreferencesFolder) return;
        // LoadPreference compiles the pattern keys itself, so a pattern key with text but no
        // pattern is one whose expression failed to compile.
        const auto loaded = LoadPreference(*root);
        for (const auto& item : loaded->items) {
            if (IsPreferencePatternKey(item->key) && !item->value.empty() && !item->pattern)
                problems.push_back(
                    {LintProblem::Kind::kExpressionNotCompiling, file, item->key, item->value, {}});
        }
    }

    // The expressions of every rule of a grammar: "match", "begin", "end" and
    // the folding markers.
    void LintGrammarExpressions(const std::filesystem::path& file, const Tool::PListItem& node) {
        // Walks every array and dictionary below the node, so rules inside patterns, repositories
        // and captures are reached too.
        if (node.GetType() == Tool::PListItem::kArray) {
            for (const auto& child : static_cast<const Tool::PListArray&>(node).Items())
                if (child) LintGrammarExpressions(file, *child);
            return;
        }
        if (node.GetType() != Tool::PListItem::kDict) return;
        // begin and end point into this dictionary's own values and are used after the loop. When
        // a key repeats, the last one counts.
        const std::u16string* begin = nullptr;
        const std::u16string* end = nullptr;
        for (const auto& pair : static_cast<const Tool::PListDict&>(node).Pairs()) {
            if (!pair || !pair->Value()) continue;
            const std::u16string& key = pair->Key();
            const std::u16string& text = Tool::GetString(pair->Value());
            if (key == u"begin") begin = &text;
            if (key == u"end") end = &text;
            // end is left out here because it may hold back-references to begin's groups; LintEnd
            // checks it instead.
            if ((key == u"match" || key == u"begin" || key == u"foldingStartMarker" ||
                 key == u"foldingStopMarker") &&
                !text.empty() && !libkel_onig::CreatePattern(text))
                problems.push_back(
                    {LintProblem::Kind::kExpressionNotCompiling, file, key, text, {}});
            // Recurses into every value, strings included. A string is neither array nor
            // dictionary, so that call returns at once.
            LintGrammarExpressions(file, *pair->Value());
        }
        // A dictionary with an end but no begin is still checked, against an empty begin.
        if (end && !end->empty()) LintEnd(file, begin ? *begin : std::u16string(), *end);
    }

public:
    // Links every grammar read so far and reports the includes that find nothing.
    void LintIncludes() {
        // Must run after every bundle has been linted, so that includes into grammars of other
        // bundles can be found.
        m_grammars.LinkAllGrammars();
        for (const auto& language : m_grammars.Languages()) {
            // Reset for each grammar: the same include text is reported once per grammar, even
            // when several rules use it.
            std::set<std::u16string> reported;
            for (const auto& rule : language->ownedRules) {
                // IncludeResolves reads include[0], so empty includes must be skipped before the
                // call.
                if (rule->include.empty() || IncludeResolves(*rule)) continue;
                if (reported.insert(rule->include).second)
                    problems.push_back({LintProblem::Kind::kIncludeUnresolved,
                                        language->filePath, u"include", rule->include, {}});
            }
        }
    }

private:
    bool IncludeResolves(const Rule& rule) {
        const std::u16string& include = rule.include;
        // $self and $base always resolve; any other name starting with $ does not.
        if (include == u"$self" || include == u"$base") return true;
        if (include[0] == u'$') return false;
        // A #key include is searched in each enclosing repository, innermost first. Failing that,
        // it is looked up in the grammar's own repository through the list.
        if (include[0] == u'#') {
            const std::u16string_view key = std::u16string_view(include).substr(1);
            for (const Rule* holder = rule.enclosingRepository; holder;
                 holder = holder->enclosingRepository) {
                for (const RuleReference& entry : holder->repositoryRule->patterns)
                    if (entry.rule && entry.rule->repositoryKey == key) return true;
            }
            // A rule with no language fails here.
            return rule.language && m_grammars.FindRepositoryRule(*rule.language, key);
        }
        // Otherwise the text is a scope name with an optional #key. For example, source.js#string
        // finds the grammar of scope source.js and then its repository key string. Without #,
        // substr(0, npos) takes the whole text, and the grammar only needs a root rule.
        const std::size_t hash = include.find(u'#');
        Language* other = m_grammars.FindLanguageByScope(include.substr(0, hash));
        // A scope that no linted grammar declares does not resolve.
        if (!other) return false;
        return hash == std::u16string::npos
                   ? other->rootRule != nullptr
                   : m_grammars.FindRepositoryRule(
                         *other, std::u16string_view(include).substr(hash + 1)) != nullptr;
    }

    // An "end" may refer to the groups of its "begin": it must compile once they
    // are filled in, and every group it names must exist.
    void LintEnd(const std::filesystem::path& file, const std::u16string& begin,
                 const std::u16string& end) {
        std::u16string filled;
        int highestGroup = 0;
        // Replaces each backslash-digit with x, so the end compiles as a plain expression, and
        // notes the highest group named. For </\2> with the begin <(\w+)>, filled is </x> and
        // highestGroup is 2, above begin's one group, so kEndGroupMissing is reported. Only one
        // digit is read: \12 counts as group 1 followed by 2. Other escapes are copied as a pair,
        // so \d stays whole, and a trailing lone backslash is copied alone.
        for (std::size_t i = 0; i < end.size(); ++i) {
            if (end[i] == u'\\' && i + 1 < end.size()) {
                const char16_t next = end[++i];
                if (next >= u'0' && next <= u'9') {
                    highestGroup = std::max(highestGroup, next - u'0');
                    filled += u'x';
                } else {
                    filled += end[i - 1];
                    filled += next;
                }
                continue;
            }
            filled += end[i];
        }
        // A failed compile ends the check; groups are only compared for an end that compiles.
        if (!libkel_onig::CreatePattern(filled)) {
            problems.push_back({LintProblem::Kind::kExpressionNotCompiling, file, u"end", end, {}});
            return;
        }
        // begin is compiled with capture groups on, so CaptureCount counts them. When begin does
        // not compile, no group report is made.
        const auto beginPattern =
            libkel_onig::CreatePattern(begin, libkel_onig::kOptionCaptureGroup);
        if (beginPattern && highestGroup > beginPattern->CaptureCount())
            problems.push_back({LintProblem::Kind::kEndGroupMissing, file, u"end", end, {}});
    }

    std::map<std::u16string, std::filesystem::path> m_uuids;
    GrammarList m_grammars;
};

}  // namespace

// Gives an empty text for a value outside the listed kinds.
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
        case LintProblem::Kind::kIncludeUnresolved:
            return "include resolves nowhere";
        case LintProblem::Kind::kEndGroupMissing:
            return "end refers to a group its begin lacks";
    }
    return "";
}

// Bundles are linted in the order ListBundleFolders gives, so a duplicate UUID names the later
// bundle's file. Includes are checked last, once every grammar is known.
std::vector<LintProblem> LintBundles(const std::vector<std::filesystem::path>& folders) {
    Linter linter;
    for (const auto& bundle : ListBundleFolders(folders)) linter.LintBundle(bundle);
    linter.LintIncludes();
    return std::move(linter.problems);
}

}  // namespace Vorlith::Bundle
