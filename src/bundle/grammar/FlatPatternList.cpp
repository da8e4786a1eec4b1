/*
 * Flattens the patterns a rule reaches into a list of match and begin/end rules, cached on the
 * rule for one base grammar at a time, and keeps for each entry a bound on where that rule's next
 * match can start in the current text. For builds the list. StartLine clears the bounds when the
 * text changes. Learn fills in one bound after its rule was searched.
 */
#include "src/bundle/grammar/FlatPatternList.h"

#include <algorithm>

#include "src/bundle/grammar/Language.h"
#include "src/bundle/grammar/PatternSearch.h"
#include "src/bundle/grammar/Rule.h"

namespace Vorlith::Bundle {

FlatPatternList& FlatPatternList::For(const Rule& rule, const Language* base) {
    std::shared_ptr<FlatPatternList>& list = rule.flatPatterns;
    // A list built for another base is rebuilt, since "$base" would expand to other rules.
    if (list && list->m_base == base) return *list;
    list.reset(new FlatPatternList);
    list->m_base = base;
    // Include cycles lead back to rules already listed: a fresh stamp marks
    // them. The rule itself is not marked: a block may nest itself.
    const std::uint64_t visitStamp = NewTextStamp();
    for (const RuleReference& reference : rule.patterns)
        list->Add(reference.rule, base, visitStamp);
    list->m_bounds.assign(list->m_rules.size(), 0);
    return *list;
}

void FlatPatternList::Add(Rule* rule, const Language* base, std::uint64_t visitStamp) {
    if (!rule) return;
    if (rule->flags & kRuleIncludesBase) {
        if (!base || !base->rootRule) return;
        // The stamp is checked after this substitution, so a "$base" reached twice adds the base
        // root's rules only once.
        rule = base->rootRule.get();
    }
    if (rule->lastVisit == visitStamp) return;
    rule->lastVisit = visitStamp;
    switch (rule->GetKind()) {
        case Rule::Kind::Match:
        case Rule::Kind::BeginEnd:
            m_rules.push_back(rule);
            break;
        case Rule::Kind::Group:
            for (const RuleReference& reference : rule->patterns)
                Add(reference.rule, base, visitStamp);
            break;
        case Rule::Kind::None:
            break;
    }
}

void FlatPatternList::StartLine(std::uint64_t textStamp) {
    if (textStamp == m_textStamp) return;
    m_textStamp = textStamp;
    std::fill(m_bounds.begin(), m_bounds.end(), 0);
}

void FlatPatternList::Learn(std::size_t i, std::uint64_t textStamp, std::uint32_t position) {
    const Rule& rule = *m_rules[i];
    const PatternSearch* search =
        rule.matchPattern ? rule.matchSearch.get() : rule.beginSearch.get();
    // Without a search the bound is kNoMatch, which MayStartBefore never lets through, so the rule
    // is skipped until StartLine sees other text.
    m_bounds[i] = search ? search->EarliestStart(textStamp, position) : kNoMatch;
}

}  // namespace Vorlith::Bundle
