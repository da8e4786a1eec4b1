#include "src/bundle/grammar/FirstCharFilter.h"

namespace Vorlith::Bundle {

namespace {

// What an expression part can begin with. `any`: could not be worked out.
struct FirstSet {
    std::bitset<128> ascii;
    bool nonAscii = false;
    bool any = false;
    bool nullable = false;  // can match without consuming a character

    void Add(const FirstSet& other) {
        ascii |= other.ascii;
        nonAscii |= other.nonAscii;
        any |= other.any;
    }
    static FirstSet Any() {
        FirstSet set;
        set.any = true;
        return set;
    }
    static FirstSet ZeroWidth() {
        FirstSet set;
        set.nullable = true;
        return set;
    }
};

bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The ASCII members of \d, \w, \s (upper case: their complements); the
// Unicode members beyond ASCII are covered by `nonAscii`.
bool AddShorthand(char16_t letter, FirstSet* set) {
    std::bitset<128> members;
    for (char16_t c = 0; c < 128; ++c) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool word = IsAsciiLetterOrDigit(c) || c == u'_';
        const bool space = c == u' ' || (c >= u'\t' && c <= u'\r');
        switch (letter | 0x20) {
            case u'd': members[c] = digit; break;
            case u'w': members[c] = word; break;
            case u's': members[c] = space; break;
            default: return false;
        }
    }
    if (letter >= u'A' && letter <= u'Z') members.flip();
    set->ascii |= members;
    set->nonAscii = true;
    return true;
}

// A control escape's unit, or 0.
char16_t ControlEscape(char16_t letter) {
    switch (letter) {
        case u'n': return u'\n';
        case u't': return u'\t';
        case u'r': return u'\r';
        case u'f': return u'\f';
        case u'v': return u'\v';
        case u'e': return 0x1B;
        case u'a': return 0x07;
        default: return 0;
    }
}

// With case folding a letter also stands for its other case and for the
// non-ASCII letters that fold to it (the Kelvin sign to k, the long s to s).
void AddUnit(char16_t c, FirstSet* set, bool caseless) {
    if (c >= 128) {
        set->nonAscii = true;
        return;
    }
    set->ascii.set(c);
    if (caseless && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
        set->ascii.set(c ^ 0x20);
        set->nonAscii = true;
    }
}

// Whether an option setting anywhere turns on (or off) case folding.
bool IgnoresCaseAnywhere(std::u16string_view source) {
    for (std::size_t at = source.find(u"(?"); at != source.npos; at = source.find(u"(?", at + 2)) {
        for (std::size_t i = at + 2; i < source.size(); ++i) {
            const char16_t c = source[i];
            if (c == u'i') return true;
            if (c != u'm' && c != u'x' && c != u'-') break;
        }
    }
    return false;
}

class FirstSetParser {
public:
    // `caseless`: some part of the expression ignores case; the sets are then
    // widened everywhere, which is never wrong, only less selective.
    FirstSetParser(std::u16string_view source, bool caseless)
        : m_source(source), m_caseless(caseless) {}

    FirstSet ParseAlternatives() {
        FirstSet result;
        while (true) {
            const FirstSet branch = ParseSequence();
            result.Add(branch);
            result.nullable |= branch.nullable;
            if (result.any || !More() || Peek() != u'|') return result;
            ++m_position;
        }
    }

    bool AtEnd() const { return !More(); }

private:
    bool More() const { return m_position < m_source.size(); }
    char16_t Peek(std::size_t ahead = 0) const {
        return m_position + ahead < m_source.size() ? m_source[m_position + ahead] : 0;
    }

    FirstSet ParseSequence() {
        FirstSet result = FirstSet::ZeroWidth();
        while (More() && Peek() != u'|' && Peek() != u')') {
            const FirstSet item = ParseQuantified();
            if (item.any) return item;
            if (result.nullable) {
                result.Add(item);
                result.nullable = item.nullable;
            }
        }
        return result;
    }

    FirstSet ParseQuantified() {
        FirstSet atom = ParseAtom();
        if (atom.any) return atom;
        while (More()) {
            const char16_t c = Peek();
            if (c == u'*' || c == u'?') {
                atom.nullable = true;
                ++m_position;
            } else if (c == u'+') {
                ++m_position;
            } else if (c == u'{') {
                // {n}, {n,}, {n,m}, {,m}; anything else is left alone.
                std::size_t i = m_position + 1;
                std::size_t minimum = 0;
                bool digits = false;
                while (i < m_source.size() && m_source[i] >= u'0' && m_source[i] <= u'9') {
                    minimum = minimum * 10 + (m_source[i++] - u'0');
                    digits = true;
                    if (minimum > 100000) return FirstSet::Any();
                }
                if (i < m_source.size() && m_source[i] == u',') {
                    ++i;
                    while (i < m_source.size() && m_source[i] >= u'0' && m_source[i] <= u'9') {
                        ++i;
                        digits = true;
                    }
                }
                if (!digits || i >= m_source.size() || m_source[i] != u'}')
                    return FirstSet::Any();
                if (minimum == 0) atom.nullable = true;
                m_position = i + 1;
            } else {
                break;
            }
            // A lazy or possessive mark belongs to the quantifier just read.
            if (More() && (Peek() == u'?' || Peek() == u'+')) ++m_position;
        }
        return atom;
    }

    // A look-ahead tests the text at its own position: when what it needs
    // cannot be empty, the unit there must be one its body begins with, just
    // as if the body were consumed. Other zero-width groups say nothing.
    FirstSet ParseGroupBody(bool zeroWidth, bool lookAhead = false) {
        FirstSet inner = ParseAlternatives();
        if (inner.any || !More() || Peek() != u')') return FirstSet::Any();
        ++m_position;
        if (lookAhead && !inner.nullable) return inner;
        return zeroWidth ? FirstSet::ZeroWidth() : inner;
    }

    FirstSet ParseAtom() {
        const char16_t c = m_source[m_position++];
        FirstSet set;
        switch (c) {
            case u'(': {
                if (Peek() != u'?') return ParseGroupBody(false);
                const char16_t kind = Peek(1);
                if (kind == u':' || kind == u'>') {
                    m_position += 2;
                    return ParseGroupBody(false);
                }
                if (kind == u'=' || kind == u'!') {
                    m_position += 2;
                    return ParseGroupBody(true, kind == u'=');
                }
                if (kind == u'<' && (Peek(2) == u'=' || Peek(2) == u'!')) {
                    m_position += 3;
                    return ParseGroupBody(true);
                }
                if (kind == u'<' || kind == u'\'') {
                    const char16_t close = kind == u'<' ? u'>' : u'\'';
                    const std::size_t end = m_source.find(close, m_position + 2);
                    if (end == m_source.npos) return FirstSet::Any();
                    for (std::size_t i = m_position + 2; i < end; ++i)
                        if (!IsAsciiLetterOrDigit(m_source[i]) && m_source[i] != u'_')
                            return FirstSet::Any();
                    m_position = end + 1;
                    return ParseGroupBody(false);
                }
                // Option settings (i and m only), alone or for a group.
                std::size_t i = m_position + 1;
                while (i < m_source.size() && (m_source[i] == u'i' || m_source[i] == u'm' ||
                                               m_source[i] == u'-'))
                    ++i;
                if (i == m_position + 1 || i >= m_source.size()) return FirstSet::Any();
                if (m_source[i] == u')') {
                    m_position = i + 1;
                    return FirstSet::ZeroWidth();
                }
                if (m_source[i] != u':') return FirstSet::Any();  // comments, conditions, ...
                m_position = i + 1;
                return ParseGroupBody(false);
            }
            case u'[':
                return ParseClass();
            case u'\\':
                return ParseEscape();
            case u'^':
            case u'$':
                return FirstSet::ZeroWidth();
            case u'.':
            case u'*':
            case u'+':
            case u'?':
            case u'{':
                return FirstSet::Any();
            default:
                AddUnit(c, &set, m_caseless);
                return set;
        }
    }

    FirstSet ParseEscape() {
        if (!More()) return FirstSet::Any();
        const char16_t c = m_source[m_position++];
        FirstSet set;
        if (c == u'b' || c == u'B' || c == u'A' || c == u'z' || c == u'Z' || c == u'G')
            return FirstSet::ZeroWidth();
        if (AddShorthand(c, &set)) return set;
        if (const char16_t unit = ControlEscape(c)) {
            AddUnit(unit, &set, false);
            return set;
        }
        // Escaped punctuation stands for itself; other letters and digits are
        // back-references, properties, code points and the like.
        if (IsAsciiLetterOrDigit(c) || c == u'_') return FirstSet::Any();
        AddUnit(c, &set, false);
        return set;
    }

    // One unit of a class, escaped or not; false for what a class unit cannot be.
    bool ParseClassUnit(char16_t* unit) {
        if (!More()) return false;
        char16_t c = m_source[m_position++];
        if (c == u'[') return false;  // nested classes and POSIX brackets
        if (c == u'&' && Peek() == u'&') return false;
        if (c != u'\\') {
            *unit = c;
            return true;
        }
        if (!More()) return false;
        c = m_source[m_position++];
        if (const char16_t control = ControlEscape(c)) {
            *unit = control;
            return true;
        }
        if (IsAsciiLetterOrDigit(c) || c == u'_') return false;
        *unit = c;
        return true;
    }

    FirstSet ParseClass() {
        FirstSet set;
        const bool negated = Peek() == u'^';
        if (negated) ++m_position;
        if (Peek() == u']') return FirstSet::Any();
        while (true) {
            if (!More()) return FirstSet::Any();
            if (Peek() == u']') {
                ++m_position;
                break;
            }
            if (Peek() == u'\\' && AddShorthand(Peek(1), &set)) {
                m_position += 2;
                continue;
            }
            char16_t low = 0;
            if (!ParseClassUnit(&low)) return FirstSet::Any();
            char16_t high = low;
            if (Peek() == u'-' && Peek(1) != u']' && Peek(1) != 0) {
                ++m_position;
                if (Peek() == u'\\' && AddShorthand(Peek(1), &set)) return FirstSet::Any();
                if (!ParseClassUnit(&high) || high < low) return FirstSet::Any();
            }
            // A negated class is left unfolded: removing fewer units only widens it.
            for (char32_t unit = low; unit <= high; ++unit) {
                if (unit >= 128) {
                    set.nonAscii = true;
                    break;
                }
                AddUnit(static_cast<char16_t>(unit), &set, m_caseless && !negated);
            }
        }
        if (negated) {
            set.ascii.flip();
            set.nonAscii = true;
        }
        return set;
    }

    std::u16string_view m_source;
    std::size_t m_position = 0;
    bool m_caseless = false;
};

}  // namespace

std::unique_ptr<FirstCharFilter> FirstCharFilter::Create(std::u16string_view source) {
    // \K moves the match start.
    if (source.find(u"\\K") != source.npos) return nullptr;
    FirstSetParser parser(source, IgnoresCaseAnywhere(source));
    const FirstSet set = parser.ParseAlternatives();
    if (set.any || set.nullable || !parser.AtEnd()) return nullptr;
    std::unique_ptr<FirstCharFilter> filter(new FirstCharFilter);
    filter->m_ascii = set.ascii;
    filter->m_nonAscii = set.nonAscii;
    return filter;
}

}  // namespace Vorlith::Bundle
