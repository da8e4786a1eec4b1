/*
 * Keeps a rule's expression sources and compiles them lazily: each setter stores its source and
 * marks the rule uncompiled, and the next GetKind compiles every expression the file gave and
 * classifies the rule from what compiled.
 */
#include "src/bundle/grammar/Rule.h"

#include "veraz/Utf.h"
#include "veraz/log/ozLog.h"

namespace Vorlith::Bundle {

Rule::Kind Rule::GetKind() const {
    // Rules are never created const; compiling fills in what loading left out.
    if (!m_compiled) const_cast<Rule*>(this)->CompilePatterns();
    if (matchPattern) return Kind::Match;
    // A begin with an empty end source is never BeginEnd; it falls through to Group when the rule
    // has patterns.
    if (beginPattern && !end.empty()) return Kind::BeginEnd;
    if (!patterns.empty()) return Kind::Group;
    return Kind::None;
}

void Rule::SetMatch(std::u16string source) {
    match = std::move(source);
    m_hasMatch = true;
    m_compiled = false;
}

void Rule::SetBegin(std::u16string source) {
    begin = std::move(source);
    m_hasBegin = true;
    m_compiled = false;
}

void Rule::SetEnd(std::u16string source) {
    end = std::move(source);
    m_endHasBackReferences = false;
    // An escape's second unit is skipped, so in the source \\1 (an escaped backslash, then 1) the
    // 1 is not counted as a back-reference.
    for (std::size_t i = 0; i + 1 < end.size(); ++i) {
        if (end[i] != u'\\') continue;
        if (end[i + 1] >= u'0' && end[i + 1] <= u'9') m_endHasBackReferences = true;
        ++i;
    }
    m_hasEnd = true;
    m_compiled = false;
}

void Rule::CompilePatterns() {
    // Set first, so a failed compile is not retried by later GetKind calls until a setter runs
    // again.
    m_compiled = true;
    if (m_hasMatch) {
        matchPattern = libkel_onig::CreatePattern(match, kGrammarPatternOptions);
        matchSearch = matchPattern ? std::make_unique<PatternSearch>(matchPattern) : nullptr;
    }
    if (m_hasBegin) {
        beginPattern = libkel_onig::CreatePattern(begin, kGrammarPatternOptions);
        beginSearch = beginPattern ? std::make_unique<PatternSearch>(beginPattern) : nullptr;
        if (!beginPattern && veraz::LogEnabled(veraz::kLogErrors)) {
            veraz::LogWriteFormat(veraz::kLogErrors, "Error: %s : %s",
                                  veraz::Utf16ToUtf8(name).c_str(),
                                  veraz::Utf16ToUtf8(begin).c_str());
        }
    }
    // Cleared first, so an end with back-references leaves both null here; blocks already holding
    // the old shared search keep it alive.
    endPattern.reset();
    endSearch.reset();
    // An end without back-references is the same expression for every block: compile it once.
    if (m_hasEnd && !m_endHasBackReferences) {
        endPattern = libkel_onig::CreatePattern(end, kGrammarPatternOptions);
        if (endPattern) endSearch = std::make_shared<PatternSearch>(endPattern);
    }
}

}  // namespace Vorlith::Bundle
