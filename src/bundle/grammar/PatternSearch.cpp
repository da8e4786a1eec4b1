#include "src/bundle/grammar/PatternSearch.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>

namespace Vorlith::Bundle {

namespace {

// The source with every unescaped \G replaced by an assertion that never holds;
// the source itself when it has none.
std::u16string WithoutAnchor(std::u16string_view source, bool* found) {
    std::u16string result;
    result.reserve(source.size() + 8);
    *found = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == u'\\' && i + 1 < source.size()) {
            if (source[i + 1] == u'G') {
                result += u"(?!)";
                *found = true;
            } else {
                result += source[i];
                result += source[i + 1];
            }
            ++i;
            continue;
        }
        result += source[i];
    }
    return result;
}

}  // namespace

PatternSearch::PatternSearch(std::shared_ptr<const libkel_onig::Pattern> pattern)
    : m_pattern(std::move(pattern)) {
    m_matcher = libkel_onig::Matcher::Create(m_pattern, std::u16string_view{});
    m_lastMatcher = m_matcher.get();
    if (m_pattern) WithoutAnchor(m_pattern->Source(), &m_usesAnchor);
    if (m_matcher && !m_usesAnchor) {
        m_words = WordListPrefilter::Create(m_pattern->Source());
        if (!m_words) m_startFilter = MatchStartFilter::Create(m_pattern->Source());
    }
}

bool PatternSearch::Search(std::uint64_t textStamp, const char16_t* text, std::size_t length,
                           std::size_t from, std::size_t limit, bool atAnchor) {
    if (!m_matcher || from >= limit) return false;
    libkel_onig::Matcher* matcher = m_matcher.get();
    if (m_usesAnchor) {
        if (!atAnchor) {
            if (!m_matcherAwayFromAnchor) {
                bool found = false;
                m_matcherAwayFromAnchor = libkel_onig::Matcher::Create(
                    libkel_onig::CreatePattern(WithoutAnchor(m_pattern->Source(), &found),
                                               kGrammarPatternOptions),
                    std::u16string_view{});
                if (!m_matcherAwayFromAnchor) return false;
            }
            matcher = m_matcherAwayFromAnchor.get();
            if (textStamp != m_awayTextStamp) {
                matcher->Reset(std::u16string_view(text, length));
                m_awayTextStamp = textStamp;
            }
        }
    } else if (textStamp == m_textStamp && from >= m_searchedFrom) {
        if (m_candidate >= 0) {
            // Known: nothing starts before the candidate position.
            if (limit <= static_cast<std::size_t>(m_candidate)) return false;
        } else {
            // The remembered search is still good: it found nothing, or nothing before its match.
            if (m_start < 0) return false;
            if (from <= static_cast<std::size_t>(m_start))
                return static_cast<std::size_t>(m_start) < limit;
        }
    }
    const std::size_t knownEmptyTo =
        !m_usesAnchor && textStamp == m_textStamp && from >= m_searchedFrom && m_candidate >= 0
            ? static_cast<std::size_t>(m_candidate)
            : from;
    m_candidate = -1;
    if (matcher == m_matcher.get() && textStamp != m_textStamp) {
        matcher->Reset(std::u16string_view(text, length));
        m_textStamp = textStamp;
    }
    m_lastMatcher = matcher;
    m_searchedFrom = from;
    // The engine is not told the limit: its optimiser can miss a match that
    // starts before a limited search range when the literal it looks for lies
    // beyond it. So every search covers the rest of the text.
    std::size_t searchFrom = std::max(from, knownEmptyTo);
    // A word list moves the start to its first listed word (where the engine
    // then finds the match and its groups), or rules the rest of the line out.
    if (m_words && m_words->FindFirst(text, length, textStamp, searchFrom, &searchFrom) ==
                       WordListPrefilter::Answer::NoMatch) {
        m_start = m_end = -1;
        return false;
    }
    if (m_startFilter) {
        // No match starts before the first place one can start.
        searchFrom = m_startFilter->FindCandidate(text, length, searchFrom, textStamp);
        if (searchFrom >= length) {
            m_start = m_end = -1;
            return false;
        }
    }
    if (searchFrom >= limit) {
        // Of no use to this caller: remember where the engine has to start later.
        m_candidate = static_cast<std::int64_t>(searchFrom);
        m_start = m_end = -1;
        return false;
    }
    if (matcher->FindFrom(searchFrom)) {
        m_start = matcher->GroupStart(0);
        m_end = matcher->GroupEnd(0);
        if (m_start >= 0) return static_cast<std::size_t>(m_start) < limit;
    }
    m_start = m_end = -1;
    return false;
}

std::uint32_t PatternSearch::EarliestStart(std::uint64_t textStamp, std::uint32_t position) const {
    if (!m_matcher) return UINT32_MAX;
    if (m_usesAnchor || textStamp != m_textStamp || position < m_searchedFrom) return position;
    if (m_candidate >= 0) return static_cast<std::uint32_t>(m_candidate);
    return m_start < 0 ? UINT32_MAX : static_cast<std::uint32_t>(m_start);
}

std::uint64_t NewTextStamp() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace Vorlith::Bundle
