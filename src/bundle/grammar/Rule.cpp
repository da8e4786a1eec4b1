#include "src/bundle/grammar/Rule.h"

namespace Vorlith::Bundle {

Rule::Kind Rule::GetKind() const {
    if (matchPattern) return Kind::Match;
    if (beginPattern && !end.empty()) return Kind::BeginEnd;
    if (!patterns.empty()) return Kind::Group;
    return Kind::None;
}

void Rule::SetMatch(std::u16string source) {
    match = std::move(source);
    matchPattern = libkel_onig::CreatePattern(match, kGrammarPatternOptions);
    matchSearch = matchPattern ? std::make_unique<PatternSearch>(matchPattern) : nullptr;
}

bool Rule::SetBegin(std::u16string source) {
    begin = std::move(source);
    beginPattern = libkel_onig::CreatePattern(begin, kGrammarPatternOptions);
    beginSearch = beginPattern ? std::make_unique<PatternSearch>(beginPattern) : nullptr;
    return beginPattern != nullptr;
}

void Rule::SetEnd(std::u16string source) {
    end = std::move(source);
    m_endHasBackReferences = false;
    for (std::size_t i = 0; i + 1 < end.size(); ++i) {
        if (end[i] != u'\\') continue;
        if (end[i + 1] >= u'0' && end[i + 1] <= u'9') m_endHasBackReferences = true;
        ++i;
    }
    endPattern.reset();
    endSearch.reset();
    // An end without back-references is the same expression for every block: compile it once.
    if (!m_endHasBackReferences) {
        endPattern = libkel_onig::CreatePattern(end, kGrammarPatternOptions);
        if (endPattern) endSearch = std::make_shared<PatternSearch>(endPattern);
    }
}

}  // namespace Vorlith::Bundle
