#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libkel_onig/Pattern.h"
#include "src/bundle/grammar/PatternSearch.h"

namespace Vorlith::Bundle {

class FlatPatternList;
class Language;
class Rule;

// Rule flags.
inline constexpr std::uint32_t kRuleInRepository = 4;     // defined inside a repository
inline constexpr std::uint32_t kRuleIncludesSelf = 8;     // "$self", linked to its grammar's root
inline constexpr std::uint32_t kRuleIncludesBase = 16;    // "$base": the document's grammar
inline constexpr std::uint32_t kRuleIncludeHandled = 32;  // the include has been resolved

// Visit marks of rule references and capture entries.
inline constexpr std::uint32_t kMarkLocalPass = 1;
inline constexpr std::uint32_t kMarkRedirected = 2;  // now points at a repository rule
inline constexpr std::uint32_t kMarkCrossPass = 4;

// One element of a rule's patterns.
struct RuleReference {
    Rule* rule = nullptr;  // owned by a grammar
    std::uint32_t marks = 0;
};

// One entry of a capture list: the scope name of a group lives in the rule's name.
// Several entries may carry the same group; the list keeps file order.
struct CaptureEntry {
    std::int32_t group = 0;
    Rule* rule = nullptr;
    std::uint32_t marks = 0;
};

// The memo of one path concatenation: scope paths are shared strings, and a
// rule appends its name to the same few parent paths over and over.
struct PathMemo {
    std::shared_ptr<const std::u16string> parent;
    std::shared_ptr<const std::u16string> result;
    // For a name with captured text in it ("meta.tag.$2.html"): the name as
    // it was appended.
    std::u16string substituted;
};

// One dictionary of a grammar: a match rule, a begin/end rule, a group of
// patterns or an include. Owned by its Language (which keeps every rule it
// loaded alive); rules point at each other with plain pointers, and linking
// may make those references cyclic.
//
// The mutable members are the scope processor's working state: the searches
// of the compiled expressions, remembered per line, and path memos. Grammars
// are otherwise read-only once linked.
class Rule {
public:
    enum class Kind { None, Match, BeginEnd, Group };

    // What the scope processor does with the rule, from its compiled patterns.
    // The first call compiles the rule's expressions (see SetMatch).
    Kind GetKind() const;
    // Whether the end source holds back-references (a backslash and a digit),
    // so that it must be expanded for every begin match.
    bool EndHasBackReferences() const { return m_endHasBackReferences; }

    // Used by the loader; each keeps the source. The expressions, and their
    // searches, are compiled when the rule is first asked for its kind, so
    // loading compiles nothing for the rules that no document reaches. A begin
    // that does not compile is then written to the error log as
    // "Error: <name> : <begin>".
    void SetMatch(std::u16string source);
    void SetBegin(std::u16string source);
    void SetEnd(std::u16string source);

    std::u16string name;
    std::u16string match;
    std::u16string begin;
    std::u16string end;
    std::vector<RuleReference> patterns;
    std::u16string contentName;
    std::vector<CaptureEntry> captures;
    std::vector<CaptureEntry> beginCaptures;
    std::vector<CaptureEntry> endCaptures;
    std::u16string include;
    std::u16string comment;
    std::uint32_t flags = 0;
    std::u16string repositoryKey;
    std::shared_ptr<libkel_onig::Pattern> matchPattern;
    std::shared_ptr<libkel_onig::Pattern> beginPattern;
    // The end expression as last compiled: fixed when the source has no
    // back-references, else replaced when a begin match gives a new expansion.
    std::shared_ptr<libkel_onig::Pattern> endPattern;
    Language* language = nullptr;  // the grammar that loaded the rule (a back-reference)
    // A rule may hold a repository of its own ("repository" inside a rule), whose
    // keys its inner rules reach before the grammar's: its entries as patterns,
    // each with its repositoryKey. Owned by the grammar, like every rule.
    Rule* repositoryRule = nullptr;
    // The nearest rule around this one that holds a repository; null at the top.
    Rule* enclosingRepository = nullptr;

    // Scope processor state.
    mutable std::unique_ptr<PatternSearch> matchSearch;
    mutable std::unique_ptr<PatternSearch> beginSearch;
    mutable std::shared_ptr<PatternSearch> endSearch;  // shared with the blocks it closes
    // End expressions compiled for recent begin matches, most recent first, so
    // that alternating delimiters (tag names, quotes) are not compiled again.
    mutable std::vector<std::shared_ptr<PatternSearch>> recentEnds;
    // Guards include cycles while a FlatPatternList is built.
    mutable std::uint64_t lastVisit = 0;
    // What a step tries while this rule is open (FlatPatternList::For).
    mutable std::shared_ptr<FlatPatternList> flatPatterns;
    mutable PathMemo nameMemo;
    mutable PathMemo contentNameMemo;

private:
    void CompilePatterns();

    bool m_endHasBackReferences = false;
    // Which keys the file gave (an empty expression compiles too), and whether
    // CompilePatterns has run.
    bool m_hasMatch = false;
    bool m_hasBegin = false;
    bool m_hasEnd = false;
    bool m_compiled = false;
};

}  // namespace Vorlith::Bundle
