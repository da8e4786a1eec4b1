/*
 * Narrows where a grammar expression's engine search has to begin on one text. Summarise records,
 * once per text and thread, which ASCII units occur and where each last occurs. Create keeps what
 * ReadExpressionStarts learnt about an expression, and lists the units of a small ASCII first set.
 * FindCandidate rules the whole text out where it can, caps the scan at the last place a listed
 * first unit or the required text starts, then walks forward from `from`, testing each position's
 * unit and the unit before it.
 */
#include "src/bundle/grammar/MatchStartFilter.h"

#include <algorithm>
#include <array>

namespace Vorlith::Bundle {

namespace {

// Which ASCII units a text holds, and where each last occurs: worked out once
// per text for every expression's filter.
struct TextSummary {
    std::uint64_t stamp = 0;
    const char16_t* text = nullptr;
    std::size_t length = 0;
    std::bitset<128> present;
    bool nonAscii = false;
    // Not cleared between texts: an entry means something only when its `present` bit is set, and
    // each read here checks that first.
    std::array<std::int32_t, 128> last{};
};

const TextSummary& Summarise(const char16_t* text, std::size_t length, std::uint64_t stamp) {
    // One summary per thread: a reference returned earlier is overwritten by the next call on that
    // thread for another text.
    thread_local TextSummary summary;
    if (stamp != 0 && summary.stamp == stamp && summary.text == text && summary.length == length)
        return summary;
    summary.stamp = stamp;
    summary.text = text;
    summary.length = length;
    summary.present.reset();
    summary.nonAscii = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c >= 128) {
            summary.nonAscii = true;
            continue;
        }
        summary.present.set(c);
        summary.last[c] = static_cast<std::int32_t>(i);
    }
    return summary;
}

// Where `required` last starts in the text; npos if nowhere. `caseless`:
// letters are compared without case (`required` is in lower case), and a text
// that is not all ASCII, where folding reaches further, may hold it anywhere
// (length is returned).
std::size_t LastOccurrence(std::u16string_view required, bool caseless, const char16_t* text,
                           std::size_t length, const TextSummary& summary) {
    constexpr std::size_t kNowhere = std::u16string_view::npos;
    if (caseless && summary.nonAscii) return length;
    // Any ASCII unit of `required` missing from the text (for a lower-case letter under caseless,
    // missing in both cases) means no occurrence at all; non-ASCII units are not checked here.
    for (char16_t c : required) {
        const bool present =
            c < 128 && (summary.present[c] ||
                        (caseless && c >= u'a' && c <= u'z' && summary.present[c - (u'a' - u'A')]));
        if (c < 128 && !present) return kNowhere;
    }
    const bool letters = std::any_of(required.begin(), required.end(),
                                     [](char16_t c) { return c >= u'a' && c <= u'z'; });
    if (!caseless || !letters) {
        if (required.size() == 1 && required[0] < 128) return summary.last[required[0]];
        return std::u16string_view(text, length).rfind(required);
    }
    if (length < required.size()) return kNowhere;
    // From the last place the first unit (in either case) occurs, backwards.
    const char16_t first = required[0];
    // Start no later than where `required` still fits, and no later than the last first unit:
    // length 10, "end", last 'E' at 4 and no 'e' gives min(7, 4) = 4, then 4, 3, ..., 0 are tried.
    std::size_t from = length - required.size();
    if (first < 128) {
        std::int32_t last = summary.present[first] ? summary.last[first] : -1;
        if (first >= u'a' && first <= u'z' && summary.present[first - (u'a' - u'A')])
            last = std::max(last, summary.last[first - (u'a' - u'A')]);
        if (last < 0) return kNowhere;
        from = std::min(from, static_cast<std::size_t>(last));
    }
    // Decrementing in the test visits from down to 0 without unsigned wrap; at + i stays below
    // length because at <= length - size.
    for (std::size_t at = from + 1; at-- > 0;) {
        if (LowerAscii(text[at]) != first) continue;
        std::size_t i = 1;
        while (i < required.size() && LowerAscii(text[at + i]) == required[i]) ++i;
        if (i == required.size()) return at;
    }
    return kNowhere;
}

}  // namespace

std::unique_ptr<MatchStartFilter> MatchStartFilter::Create(std::u16string_view source) {
    // \G is decided by the caller's anchor.
    if (source.find(u"\\G") != source.npos) return nullptr;
    std::optional<ExpressionStarts> starts = ReadExpressionStarts(source);
    // Null also when the source cannot be read, or it yields no first set, no preceding unit and
    // no required text.
    if (!starts || (!starts->hasFirst && !starts->hasBefore && starts->required.empty()))
        return nullptr;
    std::unique_ptr<MatchStartFilter> filter(new MatchStartFilter);
    filter->m_starts = std::move(*starts);
    const ExpressionStarts& known = filter->m_starts;
    if (known.hasFirst && !known.firstNonAscii && known.first.count() <= kFewUnits)
        for (char16_t c = 0; c < 128; ++c)
            if (known.first[c]) filter->m_firstUnits.push_back(c);
    return filter;
}

std::size_t MatchStartFilter::FindCandidate(const char16_t* text, std::size_t length,
                                            std::size_t from, std::uint64_t stamp) {
    const TextSummary& summary = Summarise(text, length, stamp);
    // No unit of the first set occurs and the non-ASCII allowance cannot apply, so no position can
    // start a match.
    if (m_starts.hasFirst && (summary.present & m_starts.first).none() &&
        !(summary.nonAscii && m_starts.firstNonAscii))
        return length;
    std::size_t end = length;
    if (!m_firstUnits.empty()) {
        // A few units only: none starts a match after the last of them.
        std::int32_t last = -1;
        for (char16_t c : m_firstUnits)
            if (summary.present[c]) last = std::max(last, summary.last[c]);
        // A last of -1 (none present) gives end 0, so nothing is scanned and length is returned;
        // 'A' last at 5 and 'B' at 9 give end 10.
        end = static_cast<std::size_t>(last + 1);
        // With one unit and nothing else to check, its first occurrence is the answer; min(from,
        // end) keeps the range valid when from lies past end.
        if (m_firstUnits.size() == 1 && !m_starts.hasBefore && m_starts.required.empty()) {
            const char16_t* found =
                std::find(text + std::min(from, end), text + end, m_firstUnits[0]);
            return found == text + end ? length : static_cast<std::size_t>(found - text);
        }
    }
    if (!m_starts.required.empty()) {
        // The required text's last start is cached in the filter per stamp and length, so each
        // expression looks once per text; stamp 0 always recomputes.
        if (stamp == 0 || stamp != m_requiredStamp || length != m_requiredLength) {
            m_requiredStamp = stamp;
            m_requiredLength = length;
            m_lastRequired =
                LastOccurrence(m_starts.required, m_starts.requiredCaseless, text, length, summary);
        }
        if (m_lastRequired == std::u16string_view::npos) return length;
        // A match holds the required text at or after its start, so it cannot start after that
        // text's last start.
        end = std::min(end, m_lastRequired + 1);
    }
    for (std::size_t i = from; i < end; ++i) {
        if (m_starts.hasFirst) {
            const char16_t c = text[i];
            if (!(c < 128 ? m_starts.first[c] : m_starts.firstNonAscii)) continue;
        }
        if (m_starts.hasBefore) {
            if (i == 0) {
                if (!m_starts.beforeLineStart) continue;
            } else {
                const char16_t c = text[i - 1];
                const bool listed = c < 128 ? m_starts.before[c] : m_starts.beforeNonAscii;
                if (!listed && !(m_starts.beforeLineStart && c == u'\n')) continue;
            }
        }
        return i;
    }
    return length;
}

}  // namespace Vorlith::Bundle
