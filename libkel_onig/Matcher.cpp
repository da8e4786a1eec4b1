#include "libkel_onig/Matcher.h"

#include <oniguruma.h>

#include <algorithm>

#include "libkel_onig/RegexLibrary.h"
#include "libkel_onig/ReplaceFormat.h"

namespace libkel_onig {

namespace {

const OnigUChar* Bytes(const char16_t* text) { return reinterpret_cast<const OnigUChar*>(text); }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::shared_ptr<Matcher> Matcher::Create(std::shared_ptr<const Pattern> pattern,
                                         const char16_t* textStart, const char16_t* textEnd) {
    if (!pattern || !pattern->IsValid()) return nullptr;
    const std::size_t length = textStart && textEnd > textStart ? textEnd - textStart : 0;
    return std::shared_ptr<Matcher>(new Matcher(std::move(pattern), textStart, length));
}

std::shared_ptr<Matcher> Matcher::Create(std::shared_ptr<const Pattern> pattern,
                                         std::u16string_view text) {
    return Create(std::move(pattern), text.data(), text.data() + text.size());
}

Matcher::Matcher(std::shared_ptr<const Pattern> pattern, const char16_t* text, std::size_t length)
    : m_pattern(std::move(pattern)), m_text(text ? text : u""), m_length(length) {
    // Allocation only: the engine's lock is not needed here.
    m_region = onig_region_new();
}

Matcher::~Matcher() {
    if (!m_region) return;
    detail::LibraryLock lock;
    onig_region_free(m_region, 1);
}

void Matcher::Reset(std::u16string_view text) {
    m_text = text.data() ? text.data() : u"";
    m_length = text.size();
    m_position = m_lastSearchStart = 0;
    ClearRegion();
}

void Matcher::ClearRegion() {
    // The groups are read only after a match, and every search or match
    // call clears the capture table itself before it fills it.
    m_matched = false;
}

bool Matcher::Find() {
    if (m_position >= m_length) return false;
    m_lastSearchStart = m_position;
    ClearRegion();

    const OnigUChar* start = Bytes(m_text);
    const OnigUChar* end = Bytes(m_text + m_length);
    int result = ONIG_MISMATCH;
    {
        detail::LibraryLock lock;
        if (lock.Usable()) {
            result = onig_search(m_pattern->GetHandle(), start, end, Bytes(m_text + m_position),
                                 end, m_region, ONIG_OPTION_NONE);
        }
    }
    // A backtracking bound that was hit counts as no match, like a plain miss.
    if (result < 0) {
        m_position = m_length;
        return false;
    }
    m_matched = true;

    const std::size_t matchStart = static_cast<std::size_t>(result) / 2;
    const int groupEnd = GroupEnd(0);
    const std::size_t matchEnd = groupEnd >= 0 ? static_cast<std::size_t>(groupEnd) : matchStart;
    if (matchEnd > matchStart) {
        m_position = matchEnd;
        return true;
    }
    // An empty match: the next search starts one character later, whether the
    // match was at the position or further on, so no empty match is reported
    // twice. A surrogate pair counts as one character here, so that replacing
    // never puts text between its halves.
    std::size_t step = 1;
    if (matchEnd + 1 < m_length && IsHighSurrogate(m_text[matchEnd]) &&
        IsLowSurrogate(m_text[matchEnd + 1])) {
        step = 2;
    }
    m_position = matchEnd + step;
    return true;
}

bool Matcher::FindFrom(std::size_t position) {
    m_position = position;
    return Find();
}

bool Matcher::MatchAtStart() {
    ClearRegion();
    const OnigUChar* start = Bytes(m_text);
    int result = ONIG_MISMATCH;
    {
        detail::LibraryLock lock;
        if (lock.Usable()) {
            result = onig_match(m_pattern->GetHandle(), start, Bytes(m_text + m_length), start,
                                m_region, ONIG_OPTION_NONE);
        }
    }
    if (result < 0) return false;
    m_matched = true;
    return true;
}

int Matcher::GroupCount() const { return m_matched && m_region ? m_region->num_regs : 0; }

int Matcher::GroupStart(int n) const {
    if (n < 0 || n >= GroupCount()) return -1;
    const int begin = m_region->beg[n];
    return begin < 0 ? -1 : begin / 2;
}

int Matcher::GroupEnd(int n) const {
    if (n < 0 || n >= GroupCount()) return -1;
    const int end = m_region->end[n];
    return end < 0 ? -1 : end / 2;
}

std::u16string Matcher::GroupText(int n) const {
    const int begin = GroupStart(n);
    const int end = GroupEnd(n);
    if (begin < 0 || end < begin) return {};
    return std::u16string(m_text + begin, m_text + end);
}

std::u16string Matcher::ReplaceAll(std::u16string_view format, unsigned flags) {
    return Replace(format, flags, true);
}

std::u16string Matcher::ReplaceFirst(std::u16string_view format, unsigned flags) {
    return Replace(format, flags, false);
}

std::u16string Matcher::Replace(std::u16string_view format, unsigned flags, bool all) {
    m_position = m_lastSearchStart = 0;
    ClearRegion();
    std::u16string result;
    result.reserve(m_length);
    std::size_t copied = 0;
    while (Find()) {
        const int begin = GroupStart(0);
        const int end = GroupEnd(0);
        if (begin < 0 || end < begin) break;  // no capture table: nothing to replace by
        const std::size_t matchStart = std::max<std::size_t>(begin, copied);
        result.append(m_text + copied, m_text + matchStart);
        result += ExpandFormat(format, flags, *this);
        copied = std::max<std::size_t>(end, matchStart);
        if (!all) break;
    }
    result.append(m_text + copied, m_text + m_length);
    return result;
}

}  // namespace libkel_onig
