#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "libkel_onig/Matcher.h"
#include "libkel_onig/Pattern.h"
#include "src/bundle/grammar/MatchStartFilter.h"
#include "src/bundle/grammar/WordListPrefilter.h"

namespace Vorlith::Bundle {

// Options of every grammar expression. Plain groups capture even beside named
// ones, so that the numbers in a rule's captures and back-references count
// every group, as grammar authors write them.
inline constexpr unsigned kGrammarPatternOptions = libkel_onig::kOptionCaptureGroup;

// One compiled grammar expression with the matcher that runs it and the
// result of its last search.
//
//   PatternSearch search(libkel_onig::CreatePattern(u"\\bdo\\b", kGrammarPatternOptions));
//   const std::uint64_t stamp = NewTextStamp();
//   if (search.Search(stamp, text, length, position, limit, false)) Use(search.Start(), search.End());
//
// A line is scanned step by step, and most expressions are tried at every
// step; the result of a search from p still holds for any later position up
// to the start of what it found (or, when it found nothing, for any later
// position at all), because the same text is searched to the same end. So a
// search is only run again once the position has passed the match it
// remembers. The caller names where a match stops being of use (where the
// best candidate so far starts); the result is remembered whole.
//
// \G matches only at the anchor: where the innermost open block's begin match
// ended. The caller says whether the search position is that anchor; away from
// it a variant of the expression in which \G never matches is searched.
// Expressions with \G are never remembered. The text is identified by a stamp
// that the caller takes afresh for every text it searches (NewTextStamp).
// Not copyable: the matchers' capture tables belong to this one search.
class PatternSearch {
public:
    explicit PatternSearch(std::shared_ptr<const libkel_onig::Pattern> pattern);
    PatternSearch(const PatternSearch&) = delete;
    PatternSearch& operator=(const PatternSearch&) = delete;

    // Whether the expression has a match that starts in [from, limit) of
    // `text` (searched as a text of `length` units). On true, Start/End and
    // GetMatcher's groups describe the leftmost match.
    bool Search(std::uint64_t textStamp, const char16_t* text, std::size_t length,
                std::size_t from, std::size_t limit, bool atAnchor);

    // Where, for the text of `textStamp` and any search position from
    // `position` up to the result itself, a match can start at the earliest:
    // what the last search learnt (UINT32_MAX when nothing can match any more),
    // or `position` when it knows nothing (another text, or \G).
    std::uint32_t EarliestStart(std::uint64_t textStamp, std::uint32_t position) const;

    int Start() const { return m_start; }
    int End() const { return m_end; }
    // The matcher of the last search.
    const libkel_onig::Matcher& GetMatcher() const { return *m_lastMatcher; }
    const std::shared_ptr<const libkel_onig::Pattern>& GetPattern() const { return m_pattern; }
    bool IsValid() const { return m_matcher != nullptr; }

private:
    std::shared_ptr<const libkel_onig::Pattern> m_pattern;
    std::shared_ptr<libkel_onig::Matcher> m_matcher;  // null when the pattern is unusable
    // With \G: the expression with \G made to fail, compiled on first use.
    std::shared_ptr<libkel_onig::Matcher> m_matcherAwayFromAnchor;
    libkel_onig::Matcher* m_lastMatcher = nullptr;
    std::uint64_t m_textStamp = 0;  // 0: nothing remembered
    std::uint64_t m_awayTextStamp = 0;
    std::size_t m_searchedFrom = 0;
    // >= 0: the last search stopped early; nothing starts in [m_searchedFrom, m_candidate).
    std::int64_t m_candidate = -1;
    int m_start = -1;  // -1: the remembered search found nothing
    int m_end = -1;
    bool m_usesAnchor = false;  // the source holds \G
    // For expressions that are a list of whole words: finds their match without the engine.
    std::unique_ptr<WordListPrefilter> m_words;
    // Otherwise, where known, where a match can start.
    std::unique_ptr<MatchStartFilter> m_startFilter;
};

// A stamp that no text searched before in this process carried.
std::uint64_t NewTextStamp();

}  // namespace Vorlith::Bundle
