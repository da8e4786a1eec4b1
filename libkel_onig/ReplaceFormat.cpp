/*
 * Expands a replacement format for one match in up to two passes. An optional conditional pass
 * resolves (?n:present:absent) by whether group n took part. An optional reference pass then
 * inserts group text and applies case changes as characters are appended. The reference pass reads
 * the string the conditional pass produced, so a conditional can yield references and case
 * escapes, while inserted group text is never re-scanned.
 */
#include "libkel_onig/ReplaceFormat.h"

#include <locale.h>
#include <wctype.h>

#include "libkel_onig/Matcher.h"

namespace libkel_onig {

namespace {

// Each half of a surrogate pair is left as it is, since a lone half cannot be case-mapped.
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Case mapping beyond ASCII (full-width letters, Greek, Cyrillic) comes from the
// C library's Unicode tables; the locale is created once and never changes.
locale_t CaseLocale() {
    // Created on first use; if creation fails the locale is null and ChangeCase maps ASCII letters
    // only.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

char16_t ChangeCase(char16_t c, bool upper) {
    if (IsSurrogate(c)) return c;
    wint_t mapped = c;
    if (locale_t locale = CaseLocale()) {
        mapped = upper ? towupper_l(c, locale) : towlower_l(c, locale);
    } else if (upper && c >= u'a' && c <= u'z') {
        mapped = c - u'a' + u'A';
    } else if (!upper && c >= u'A' && c <= u'Z') {
        mapped = c - u'A' + u'a';
    }
    // A letter whose other case lies outside the basic plane keeps its case.
    return mapped <= 0xFFFF && !IsSurrogate(static_cast<char16_t>(mapped))
               ? static_cast<char16_t>(mapped)
               : c;
}

// The number is read from the leading digits; text without one names no group.
bool IsGroupPresent(const Matcher& match, std::u16string_view number) {
    // The number must start with a digit; for example, "12x" reads group 12 and "x1" names no
    // group.
    if (number.empty() || number[0] < u'0' || number[0] > u'9') return false;
    int group = 0;
    for (char16_t c : number) {
        if (c < u'0' || c > u'9') break;
        group = group * 10 + (c - u'0');
        // Capping the value keeps the int from overflowing; a number that large is treated as an
        // absent group.
        if (group > 1'000'000) return false;
    }
    const int begin = match.GroupStart(group);
    // A group took part when its start is non-negative and not past its end, so an empty group
    // (start equal to end) counts as present.
    return begin >= 0 && begin <= match.GroupEnd(group);
}

// Step 1: conditional inserts, read with a cursor over the format.
class ConditionalExpander {
public:
    ConditionalExpander(std::u16string_view format, const Matcher& match)
        : m_format(format), m_match(match) {}

    std::u16string Expand() {
        std::u16string out;
        // At top level the read runs to the end of the format; a ":" or ")" outside a conditional
        // is plain text.
        ReadSequence(false, &out);
        return out;
    }

private:
    // Copies text into `out` (skipping when null) up to the end or, inside a
    // conditional, up to a ":" or ")"; returns that character, or 0 at the end.
    char16_t ReadSequence(bool inConditional, std::u16string* out) {
        const std::size_t length = m_format.size();
        while (m_pos < length) {
            const char16_t c = m_format[m_pos];
            // A backslash at the very end has no follower and falls through to be copied as it is.
            if (c == u'\\' && m_pos + 1 < length) {
                const char16_t next = m_format[m_pos + 1];
                m_pos += 2;
                if (next == u'(' || (inConditional && (next == u':' || next == u')'))) {
                    Emit(out, next);
                } else {
                    Emit(out, c);
                    Emit(out, next);
                }
            } else if (c == u'(' && m_pos + 1 < length && m_format[m_pos + 1] == u'?') {
                m_pos += 2;
                ReadConditional(out);
            } else if (inConditional && (c == u':' || c == u')')) {
                ++m_pos;
                return c;
            } else {
                ++m_pos;
                Emit(out, c);
            }
        }
        return 0;
    }

    void ReadConditional(std::u16string* out) {
        std::u16string number;
        // The group number is read as text up to the first ":". A ")" or the end abandons the
        // conditional with nothing emitted.
        char16_t end = ReadSequence(true, &number);
        if (end != u':') return;
        const bool present = IsGroupPresent(m_match, number);
        // The present branch reaches the output only when the group took part; otherwise it is
        // read and discarded. For example, "(?1:yes:no)" with group 1 matched emits "yes".
        end = ReadSequence(true, present ? out : nullptr);
        // A ")" here ends the conditional with no absent branch, so an absent group inserts
        // nothing.
        if (end != u':') return;
        std::u16string* absent = present ? nullptr : out;
        end = ReadSequence(true, absent);
        // A further ":" belongs to the text of the second insertion.
        while (end == u':') {
            // Puts back the ":" that was consumed as a terminator; for example, "(?1:a:b:c)" with
            // group 1 absent emits "b:c".
            Emit(absent, u':');
            end = ReadSequence(true, absent);
        }
    }

    static void Emit(std::u16string* out, char16_t c) {
        if (out) out->push_back(c);
    }

    std::u16string_view m_format;
    const Matcher& m_match;
    std::size_t m_pos = 0;
};

// Step 2: group references and case changes.
class CaseAppender {
public:
    enum class Case { Keep, Upper, Lower };

    void Append(char16_t c) {
        Case change = m_next != Case::Keep ? m_next : m_mode;
        m_next = Case::Keep;
        m_out.push_back(change == Case::Keep ? c : ChangeCase(c, change == Case::Upper));
    }
    void Append(std::u16string_view text) {
        for (char16_t c : text) Append(c);
    }
    void SetNext(Case change) { m_next = change; }
    void SetMode(Case mode) { m_mode = mode; }
    std::u16string Take() { return std::move(m_out); }

private:
    std::u16string m_out;
    Case m_next = Case::Keep;
    Case m_mode = Case::Keep;
};

std::u16string ExpandReferences(std::u16string_view format, char16_t reference,
                                const Matcher& match) {
    CaseAppender out;
    const std::size_t length = format.size();
    std::size_t i = 0;
    while (i < length) {
        const char16_t c = format[i];
        const char16_t next = i + 1 < length ? format[i + 1] : 0;
        // Only one digit is read, so "$12" inserts group 1 followed by a literal "2".
        if (c == reference && next >= u'0' && next <= u'9') {
            out.Append(match.GroupText(next - u'0'));
            i += 2;
            continue;
        }
        // Case escapes always use a backslash, even in the dollar dialect.
        if (c == u'\\') {
            using Case = CaseAppender::Case;
            bool handled = true;
            switch (next) {
                case u'u':
                    out.SetNext(Case::Upper);
                    break;
                case u'l':
                    out.SetNext(Case::Lower);
                    break;
                case u'U':
                    out.SetMode(Case::Upper);
                    break;
                case u'L':
                    out.SetMode(Case::Lower);
                    break;
                case u'E':
                    out.SetMode(Case::Keep);
                    break;
                default:
                    handled = false;
            }
            // Any other backslash pair falls through: the backslash is copied and its follower is
            // handled on the next step.
            if (handled) {
                i += 2;
                continue;
            }
        }
        out.Append(c);
        ++i;
    }
    return out.Take();
}

}  // namespace

std::u16string ExpandFormat(std::u16string_view format, unsigned flags, const Matcher& match) {
    std::u16string text(format);
    // Conditionals are expanded first, so their insertions can carry references and case escapes.
    if (flags & kFormatConditional) text = ConditionalExpander(text, match).Expand();
    // The backslash dialect wins when both dialect bits are set.
    if (flags & kFormatBackslash) return ExpandReferences(text, u'\\', match);
    if (flags & kFormatDollar) return ExpandReferences(text, u'$', match);
    return text;
}

}  // namespace libkel_onig
