#include "src/bundle/grammar/PatternSearch.h"

#include <atomic>
#include <string_view>

namespace Vorlith::Bundle {

namespace {

// Whether the expression uses \G (an unescaped backslash followed by G).
bool HasSearchStartAnchor(std::u16string_view source) {
    for (std::size_t i = 0; i + 1 < source.size(); ++i) {
        if (source[i] != u'\\') continue;
        if (source[i + 1] == u'G') return true;
        ++i;  // skip the escaped character
    }
    return false;
}

}  // namespace

PatternSearch::PatternSearch(std::shared_ptr<const libkel_onig::Pattern> pattern)
    : m_pattern(std::move(pattern)) {
    m_matcher = libkel_onig::Matcher::Create(m_pattern, std::u16string_view{});
    if (m_pattern) m_anchoredToSearchStart = HasSearchStartAnchor(m_pattern->Source());
}

bool PatternSearch::Search(std::uint64_t textStamp, const char16_t* text, std::size_t length,
                           std::size_t from, std::size_t limit) {
    if (!m_matcher || from >= limit) return false;
    if (textStamp == m_textStamp && !m_anchoredToSearchStart && from >= m_searchedFrom) {
        if (m_start < 0) {
            if (limit <= m_searchedLimit) return false;
        } else if (from <= static_cast<std::size_t>(m_start)) {
            return static_cast<std::size_t>(m_start) < limit;
        }
    }
    if (textStamp != m_textStamp) {
        m_matcher->Reset(std::u16string_view(text, length));
        m_textStamp = textStamp;
    }
    m_searchedFrom = from;
    // The engine is not told the limit: its optimiser can miss a match that
    // starts before a limited search range when the literal it looks for lies
    // beyond it. So every search covers the rest of the text, and the result
    // serves every later limit.
    m_searchedLimit = length;
    if (m_matcher->FindFrom(from)) {
        m_start = m_matcher->GroupStart(0);
        m_end = m_matcher->GroupEnd(0);
        if (m_start >= 0) return static_cast<std::size_t>(m_start) < limit;
    }
    m_start = m_end = -1;
    return false;
}

std::uint64_t NewTextStamp() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace Vorlith::Bundle
