#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace Vorlith::Bundle {

class Language;
class Rule;

// The match and begin/end rules that one rule's patterns reach, in the order
// a step of the scope processor tries them: includes and groups expanded depth
// first, "$base" as the document's grammar, each rule once.
//
//   FlatPatternList& list = FlatPatternList::For(*rule, language);
//   list.StartLine(textStamp);
//   for (std::size_t i = 0; i < list.Size(); ++i)
//       if (list.MayStartBefore(i, position, bestStart)) Try(list.RuleAt(i));
//
// A step tries a hundred rules or more, and on most steps nearly all of them
// are known, from searches earlier on the line, to have nothing that starts
// soon enough to win. Each rule's known bound sits in one small array, so that
// ruling a rule out touches no more than four bytes.
class FlatPatternList {
public:
    static constexpr std::uint32_t kNoMatch = std::numeric_limits<std::uint32_t>::max();

    // The list of `rule`'s patterns with "$base" standing for `base`; built on
    // first use and kept on the rule.
    static FlatPatternList& For(const Rule& rule, const Language* base);

    std::size_t Size() const { return m_rules.size(); }
    Rule* RuleAt(std::size_t i) const { return m_rules[i]; }

    // Forgets the bounds unless `textStamp` names the text they were learnt on.
    void StartLine(std::uint64_t textStamp);

    // False when rule i is known to have no match that starts in [position, before).
    bool MayStartBefore(std::size_t i, std::uint32_t position, std::uint32_t before) const {
        const std::uint32_t bound = m_bounds[i];
        return bound < position || bound < before;
    }
    // After rule i was tried at `position`: learns from its search where its
    // next match can start at the earliest.
    void Learn(std::size_t i, std::uint64_t textStamp, std::uint32_t position);

private:
    FlatPatternList() = default;
    void Add(Rule* rule, const Language* base, std::uint64_t visitStamp);

    const Language* m_base = nullptr;
    std::vector<Rule*> m_rules;
    // Per rule: no match starts in [the position when learnt, bound). 0: unknown.
    std::vector<std::uint32_t> m_bounds;
    std::uint64_t m_textStamp = 0;
};

}  // namespace Vorlith::Bundle
