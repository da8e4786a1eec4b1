#include "src/bundle/grammar/ExpressionStarts.h"

#include <vector>

namespace Vorlith::Bundle {

namespace {

// What the reading knows of one part of an expression.
struct Info {
    // The unit at the start of a match of the part, when firstDone.
    std::bitset<128> first;
    bool firstNonAscii = false;
    bool firstUnknown = false;  // the part holds something whose first units were not worked out
    bool firstDone = false;     // a match of the part decides the unit at its start
    bool nullable = true;       // a match may consume nothing
    bool zeroWidth = true;      // a match never consumes anything
    bool isLiteral = true;      // every match consumes exactly `literal`
    std::u16string literal;
    std::u16string required;  // every match is followed, from its start, by this text
    // The unit before the start of a match (or a line start), when hasBefore.
    bool hasBefore = false;
    std::bitset<128> before;
    bool beforeNonAscii = false;
    bool beforeLineStart = false;
    // Every match is one unit (of `first`) or a line start: a look-behind
    // of this shape names the unit before.
    bool oneUnitOrLineStart = false;
    bool lineStartBranch = false;

    static Info Assertion() { return Info(); }
    static Info Unknown() {
        Info info;
        info.firstUnknown = true;
        info.zeroWidth = false;
        info.isLiteral = false;
        return info;
    }
    // One unit that the reading did not work out.
    static Info UnknownUnit() {
        Info info = Unknown();
        info.firstDone = true;
        info.nullable = false;
        return info;
    }
    static Info Units() {
        Info info;
        info.firstDone = true;
        info.nullable = false;
        info.zeroWidth = false;
        info.isLiteral = false;
        info.oneUnitOrLineStart = true;
        return info;
    }
    static Info LineStart() {
        Info info;
        info.hasBefore = true;
        info.beforeLineStart = true;
        info.oneUnitOrLineStart = true;
        info.lineStartBranch = true;
        return info;
    }
};

void KeepLonger(std::u16string* kept, const std::u16string& candidate) {
    if (candidate.size() > kept->size()) *kept = candidate;
}

bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The ASCII members of \d, \w, \s, \h (upper case: their complements); any
// members beyond ASCII are covered by `nonAscii`.
bool AddShorthand(char16_t letter, std::bitset<128>* set, bool* nonAscii) {
    std::bitset<128> members;
    for (char16_t c = 0; c < 128; ++c) {
        switch (letter | 0x20) {
            case u'd':
                members[c] = c >= u'0' && c <= u'9';
                break;
            case u'w':
                members[c] = IsAsciiLetterOrDigit(c) || c == u'_';
                break;
            case u's':
                members[c] = c == u' ' || (c >= u'\t' && c <= u'\r');
                break;
            case u'h':
                members[c] = IsHexDigit(c);
                break;
            default:
                return false;
        }
    }
    if (letter >= u'A' && letter <= u'Z') members.flip();
    *set |= members;
    *nonAscii = true;
    return true;
}

// A control escape's unit, or 0.
char16_t ControlEscape(char16_t letter) {
    switch (letter) {
        case u'n':
            return u'\n';
        case u't':
            return u'\t';
        case u'r':
            return u'\r';
        case u'f':
            return u'\f';
        case u'v':
            return u'\v';
        case u'e':
            return 0x1B;
        case u'a':
            return 0x07;
        default:
            return 0;
    }
}

// With case folding a letter also stands for its other case and for the
// non-ASCII letters that fold to it (the Kelvin sign to k, the long s to s).
void AddUnit(char16_t c, std::bitset<128>* set, bool* nonAscii, bool caseless) {
    if (c >= 128) {
        *nonAscii = true;
        return;
    }
    set->set(c);
    if (caseless && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
        set->set(c ^ 0x20);
        *nonAscii = true;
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

// Reads an expression as the engine does (Ruby syntax) and works out what
// its matches start with. Anything it cannot read at all marks the reading
// broken, and the expression gets no filter.
class Reader {
public:
    // `caseless`: some part of the expression ignores case; the sets are then
    // widened everywhere, which is never wrong, only less selective.
    Reader(std::u16string_view source, bool caseless) : m_source(source), m_caseless(caseless) {}

    Info ParseAlternatives() {
        std::vector<Info> branches;
        while (true) {
            branches.push_back(ParseSequence());
            SkipFreeSpacing();
            if (m_broken || !More() || Peek() != u'|') break;
            ++m_position;
        }
        if (branches.size() == 1) return std::move(branches.front());
        Info result = Info::Assertion();
        result.firstDone = true;
        result.nullable = false;
        result.hasBefore = true;
        result.oneUnitOrLineStart = true;
        result.isLiteral = false;
        result.required = branches.front().required;
        for (const Info& branch : branches) {
            result.first |= branch.first;
            result.firstNonAscii |= branch.firstNonAscii;
            result.firstUnknown |= branch.firstUnknown;
            result.firstDone &= branch.firstDone;
            result.nullable |= branch.nullable;
            result.zeroWidth &= branch.zeroWidth;
            if (branch.required != result.required) result.required.clear();
            result.hasBefore &= branch.hasBefore;
            result.before |= branch.before;
            result.beforeNonAscii |= branch.beforeNonAscii;
            result.beforeLineStart |= branch.beforeLineStart;
            result.oneUnitOrLineStart &= branch.oneUnitOrLineStart;
            result.lineStartBranch |= branch.lineStartBranch;
        }
        return result;
    }

    bool Finished() const { return !m_broken && !More(); }

private:
    bool More() const { return m_position < m_source.size(); }
    char16_t Peek(std::size_t ahead = 0) const {
        return m_position + ahead < m_source.size() ? m_source[m_position + ahead] : 0;
    }

    // Extended syntax: white space and comments between the tokens.
    void SkipFreeSpacing() {
        while (m_extended && More()) {
            const char16_t c = Peek();
            if (c == u' ' || (c >= u'\t' && c <= u'\r')) {
                ++m_position;
            } else if (c == u'#') {
                while (More() && Peek() != u'\n') ++m_position;
            } else {
                break;
            }
        }
    }

    Info ParseSequence() {
        Info result = Info::Assertion();
        std::u16string run;  // the literal text consumed since the last part that is not literal
        std::size_t parts = 0;
        Info only;
        while (true) {
            SkipFreeSpacing();
            if (m_broken || !More() || Peek() == u'|' || Peek() == u')') break;
            Info item = ParseQuantified();
            if (m_broken) break;
            if (!result.firstDone) {
                result.first |= item.first;
                result.firstNonAscii |= item.firstNonAscii;
                result.firstUnknown |= item.firstUnknown;
                result.firstDone = item.firstDone;
            }
            if (result.zeroWidth && item.hasBefore) {
                // Every such condition holds at the start: keep what all allow.
                if (!result.hasBefore) {
                    result.hasBefore = true;
                    result.before = item.before;
                    result.beforeNonAscii = item.beforeNonAscii;
                    result.beforeLineStart = item.beforeLineStart;
                } else {
                    result.before &= item.before;
                    result.beforeNonAscii &= item.beforeNonAscii;
                    result.beforeLineStart &= item.beforeLineStart;
                }
            }
            // Parts that consume nothing leave the literal text around them joined.
            if (!item.zeroWidth) {
                if (item.isLiteral) {
                    run += item.literal;
                } else {
                    KeepLonger(&result.required, run);
                    run.clear();
                    result.isLiteral = false;
                }
            }
            KeepLonger(&result.required, item.required);
            result.zeroWidth &= item.zeroWidth;
            result.nullable &= item.nullable;
            if (++parts == 1) only = item;
        }
        KeepLonger(&result.required, run);
        if (result.isLiteral) result.literal = run;
        if (parts == 1) {
            result.oneUnitOrLineStart = only.oneUnitOrLineStart;
            result.lineStartBranch = only.lineStartBranch;
        }
        return result;
    }

    // A valid interval at the position ({n}, {n,}, {,m}, {n,m}): its minimum,
    // and the position after it; false for a { that stands for itself.
    bool ReadInterval(std::size_t* minimum, std::size_t* after) const {
        std::size_t i = m_position + 1;
        bool digits = false;
        *minimum = 0;
        while (i < m_source.size() && m_source[i] >= u'0' && m_source[i] <= u'9') {
            if (*minimum < 100000) *minimum = *minimum * 10 + (m_source[i] - u'0');
            ++i;
            digits = true;
        }
        if (i < m_source.size() && m_source[i] == u',') {
            ++i;
            while (i < m_source.size() && m_source[i] >= u'0' && m_source[i] <= u'9') {
                ++i;
                digits = true;
            }
        }
        if (!digits || i >= m_source.size() || m_source[i] != u'}') return false;
        *after = i + 1;
        return true;
    }

    Info ParseQuantified() {
        Info atom = ParseAtom();
        while (!m_broken) {
            SkipFreeSpacing();
            if (!More()) break;
            const char16_t c = Peek();
            std::size_t minimum = 1;
            if (c == u'*' || c == u'?') {
                minimum = 0;
                ++m_position;
            } else if (c == u'+') {
                ++m_position;
            } else if (c == u'{') {
                std::size_t after = 0;
                if (!ReadInterval(&minimum, &after)) break;  // a literal {, read as the next atom
                m_position = after;
            } else {
                break;
            }
            // A lazy or possessive mark belongs to the quantifier just read.
            if (More() && (Peek() == u'?' || Peek() == u'+')) ++m_position;
            // Repeated or left out, the part is no longer one known text or unit.
            if (!atom.zeroWidth) atom.isLiteral = false;
            atom.literal.clear();
            atom.hasBefore = false;
            atom.oneUnitOrLineStart = false;
            atom.lineStartBranch = false;
            if (minimum == 0) {
                atom.nullable = true;
                atom.firstDone = false;
                atom.required.clear();
            }
        }
        return atom;
    }

    // Reads a group's body up to its ')', with the extended setting it had
    // when the group opened restored after it.
    Info ParseGroupBody() {
        // Deeper nesting than grammars use is left to the engine alone.
        if (++m_depth > kMaxDepth) {
            m_broken = true;
            return Info::Unknown();
        }
        const bool extended = m_extended;
        Info inner = ParseAlternatives();
        m_extended = extended;
        --m_depth;
        SkipFreeSpacing();
        if (m_broken || !More() || Peek() != u')') {
            m_broken = true;
            return Info::Unknown();
        }
        ++m_position;
        return inner;
    }

    Info ParseAtom() {
        const char16_t c = m_source[m_position++];
        switch (c) {
            case u'(':
                return ParseGroup();
            case u'[':
                return ParseClass();
            case u'\\':
                return ParseEscape();
            case u'^':
                return Info::LineStart();
            case u'$':
                return Info::Assertion();
            case u'.':
                return Info::UnknownUnit();
            case u'*':
            case u'+':
            case u'?':
                m_broken = true;  // a quantifier with nothing to repeat
                return Info::Unknown();
            case u'{': {
                std::size_t minimum = 0;
                std::size_t after = 0;
                --m_position;
                const bool interval = ReadInterval(&minimum, &after);
                ++m_position;
                if (interval) {
                    m_broken = true;
                    return Info::Unknown();
                }
                return Literal(c);
            }
            default:
                return Literal(c);
        }
    }

    Info Literal(char16_t c) {
        Info info = Info::Units();
        AddUnit(c, &info.first, &info.firstNonAscii, m_caseless);
        // Under case folding a letter is kept in lower case (the text is then
        // compared without case, and only where it is all ASCII); other
        // non-ASCII units may stand for more (ß for ss).
        if (!m_caseless || c < 128) {
            info.isLiteral = true;
            info.literal.assign(1, m_caseless ? LowerAscii(c) : c);
        }
        return info;
    }

    Info ParseGroup() {
        if (Peek() != u'?') return ParseGroupBody();
        const char16_t kind = Peek(1);
        if (kind == u':' || kind == u'>') {
            m_position += 2;
            return ParseGroupBody();
        }
        if (kind == u'#') {
            const std::size_t close = m_source.find(u')', m_position);
            if (close == m_source.npos) {
                m_broken = true;
                return Info::Unknown();
            }
            m_position = close + 1;
            return Info::Assertion();
        }
        if (kind == u'=') {
            m_position += 2;
            const Info body = ParseGroupBody();
            Info result = Info::Assertion();
            // The unit at the position must be one the body begins with.
            if (body.firstDone) {
                result.first = body.first;
                result.firstNonAscii = body.firstNonAscii;
                result.firstUnknown = body.firstUnknown;
                result.firstDone = true;
            }
            result.required = body.required;
            if (body.isLiteral && !body.zeroWidth) KeepLonger(&result.required, body.literal);
            if (body.hasBefore) {
                result.hasBefore = true;
                result.before = body.before;
                result.beforeNonAscii = body.beforeNonAscii;
                result.beforeLineStart = body.beforeLineStart;
            }
            return result;
        }
        if (kind == u'!') {
            m_position += 2;
            ParseGroupBody();
            return Info::Assertion();
        }
        if (kind == u'<' && (Peek(2) == u'=' || Peek(2) == u'!')) {
            const bool positive = Peek(2) == u'=';
            m_position += 3;
            const Info body = ParseGroupBody();
            Info result = Info::Assertion();
            if (positive && body.oneUnitOrLineStart && !body.firstUnknown) {
                result.hasBefore = true;
                result.before = body.first;
                result.beforeNonAscii = body.firstNonAscii;
                result.beforeLineStart = body.lineStartBranch;
            }
            return result;
        }
        if (kind == u'<' || kind == u'\'') {
            const char16_t close = kind == u'<' ? u'>' : u'\'';
            const std::size_t end = m_source.find(close, m_position + 2);
            if (end == m_source.npos) {
                m_broken = true;
                return Info::Unknown();
            }
            m_position = end + 1;
            return ParseGroupBody();
        }
        // Option settings, alone (to the end of the enclosing group) or for a group.
        std::size_t i = m_position + 1;
        bool on = true;
        bool extended = m_extended;
        for (; i < m_source.size(); ++i) {
            const char16_t letter = m_source[i];
            if (letter == u'-') {
                on = false;
            } else if (letter == u'x') {
                extended = on;
            } else if (letter != u'i' && letter != u'm') {
                break;
            }
        }
        if (i == m_position + 1 || i >= m_source.size()) {
            // Conditions, absent groups and the like: stepped over whole.
            --m_position;
            if (!SkipGroup()) m_broken = true;
            return Info::Unknown();
        }
        if (m_source[i] == u')') {
            m_position = i + 1;
            m_extended = extended;
            return Info::Assertion();
        }
        if (m_source[i] != u':') {
            m_broken = true;
            return Info::Unknown();
        }
        m_position = i + 1;
        const bool outside = m_extended;
        m_extended = extended;
        Info body = ParseGroupBody();
        m_extended = outside;
        return body;
    }

    // Steps over the group that opens at the position; false when it cannot
    // be done safely.
    bool SkipGroup() {
        int depth = 0;
        while (More()) {
            const char16_t c = Peek();
            if (c == u'\\') {
                m_position += 2;
            } else if (c == u'[') {
                if (!SkipClass()) return false;
            } else if (c == u'#' && m_extended) {
                while (More() && Peek() != u'\n') ++m_position;
            } else if (c == u'(') {
                if (Peek(1) == u'?' && Peek(2) == u'#') {
                    const std::size_t close = m_source.find(u')', m_position);
                    if (close == m_source.npos) return false;
                    m_position = close + 1;
                    continue;
                }
                // Options inside could change how the rest reads.
                if (Peek(1) == u'?' &&
                    (Peek(2) == u'x' || Peek(2) == u'-' || Peek(2) == u'i' || Peek(2) == u'm'))
                    return false;
                ++depth;
                ++m_position;
            } else if (c == u')') {
                ++m_position;
                if (--depth == 0) return true;
            } else {
                ++m_position;
            }
        }
        return false;
    }

    // The length of the POSIX bracket ([:alpha:], [:^space:]) at the
    // position, or 0: a [ with anything else opens a nested class.
    std::size_t PosixBracketLength() const {
        if (Peek() != u'[' || Peek(1) != u':') return 0;
        std::size_t i = m_position + 2;
        if (i < m_source.size() && m_source[i] == u'^') ++i;
        const std::size_t name = i;
        while (i < m_source.size() && m_source[i] >= u'a' && m_source[i] <= u'z') ++i;
        if (i == name || m_source.substr(i, 2) != u":]") return 0;
        return i + 2 - m_position;
    }

    // Steps over the class that opens at the position (nested classes and
    // POSIX brackets included).
    bool SkipClass() {
        ++m_position;  // [
        if (Peek() == u'^') ++m_position;
        if (Peek() == u']') ++m_position;  // a ] first stands for itself
        while (More()) {
            const char16_t c = Peek();
            if (c == u'\\') {
                m_position += 2;
            } else if (const std::size_t bracket = PosixBracketLength(); bracket > 0) {
                m_position += bracket;
            } else if (c == u'[') {
                if (!SkipClass()) return false;
            } else if (c == u']') {
                ++m_position;
                return true;
            } else {
                ++m_position;
            }
        }
        return false;
    }

    Info ParseEscape() {
        if (!More()) {
            m_broken = true;
            return Info::Unknown();
        }
        const char16_t c = m_source[m_position++];
        Info info = Info::Units();
        if (AddShorthand(c, &info.first, &info.firstNonAscii)) return info;
        if (const char16_t unit = ControlEscape(c)) return Literal(unit);
        switch (c) {
            case u'A':
                return Info::LineStart();  // the start of the text: a line start too
            case u'b':
            case u'B':
            case u'z':
            case u'Z':
            case u'G':
                return Info::Assertion();
            case u'x':
                // \xHH or \x{H...}
                if (Peek() == u'{') {
                    if (!SkipPast(u'}')) break;
                } else {
                    for (int n = 0; n < 2 && IsHexDigit(Peek()); ++n) ++m_position;
                }
                return Info::UnknownUnit();
            case u'u':
                for (int n = 0; n < 4 && IsHexDigit(Peek()); ++n) ++m_position;
                return Info::UnknownUnit();
            case u'p':
            case u'P':
                if (Peek() != u'{' || !SkipPast(u'}')) break;
                return Info::UnknownUnit();
            case u'0':
                for (int n = 0; n < 2 && Peek() >= u'0' && Peek() <= u'7'; ++n) ++m_position;
                return Info::UnknownUnit();
            case u'k':
            case u'g':
                // A named back-reference or a call: it may match anything.
                if (Peek() == u'<' ? !SkipPast(u'>') : Peek() == u'\'' ? !SkipPast(u'\'') : true)
                    break;
                return Info::Unknown();
            default:
                if (c >= u'1' && c <= u'9') {
                    // A back-reference (or an octal code): it may match anything.
                    while (Peek() >= u'0' && Peek() <= u'9') ++m_position;
                    return Info::Unknown();
                }
                // Escaped punctuation stands for itself; other letters are
                // properties, controls and the like, left unread.
                if (IsAsciiLetterOrDigit(c) || c == u'_') break;
                return Literal(c);
        }
        m_broken = true;
        return Info::Unknown();
    }

    // Moves past the next `close` (from an opening bracket at the position).
    bool SkipPast(char16_t close) {
        const std::size_t end = m_source.find(close, m_position + 1);
        if (end == m_source.npos) return false;
        m_position = end + 1;
        return true;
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

    // A class (the [ already read). One the reading does not follow becomes a
    // unit of unknown kind.
    Info ParseClass() {
        const std::size_t start = m_position - 1;
        Info info = Info::Units();
        if (ReadClassMembers(&info)) return info;
        m_position = start;
        if (!SkipClass()) {
            m_broken = true;
            return Info::Unknown();
        }
        return Info::UnknownUnit();
    }

    bool ReadClassMembers(Info* info) {
        const bool negated = Peek() == u'^';
        if (negated) ++m_position;
        if (Peek() == u']') return false;
        std::bitset<128> members;
        bool nonAscii = false;
        while (true) {
            if (!More()) return false;
            if (Peek() == u']') {
                ++m_position;
                break;
            }
            if (Peek() == u'\\' && AddShorthand(Peek(1), &members, &nonAscii)) {
                m_position += 2;
                continue;
            }
            char16_t low = 0;
            if (!ParseClassUnit(&low)) return false;
            char16_t high = low;
            if (Peek() == u'-' && Peek(1) != u']' && Peek(1) != 0) {
                ++m_position;
                if (Peek() == u'\\' && AddShorthand(Peek(1), &members, &nonAscii)) return false;
                if (!ParseClassUnit(&high) || high < low) return false;
            }
            // A negated class is left unfolded: removing fewer units only widens it.
            for (char32_t unit = low; unit <= high; ++unit) {
                if (unit >= 128) {
                    nonAscii = true;
                    break;
                }
                AddUnit(static_cast<char16_t>(unit), &members, &nonAscii, m_caseless && !negated);
            }
        }
        if (negated) {
            members.flip();
            nonAscii = true;
        }
        info->first = members;
        info->firstNonAscii = nonAscii;
        return true;
    }

    std::u16string_view m_source;
    std::size_t m_position = 0;
    bool m_caseless = false;
    bool m_extended = false;
    bool m_broken = false;
    static constexpr int kMaxDepth = 200;
    int m_depth = 0;
};

}  // namespace

std::optional<ExpressionStarts> ReadExpressionStarts(std::u16string_view source) {
    // \K moves the match start.
    if (source.find(u"\\K") != source.npos) return std::nullopt;
    const bool caseless = IgnoresCaseAnywhere(source);
    Reader reader(source, caseless);
    Info info = reader.ParseAlternatives();
    if (!reader.Finished()) return std::nullopt;
    ExpressionStarts starts;
    starts.hasFirst = info.firstDone && !info.firstUnknown;
    starts.first = info.first;
    starts.firstNonAscii = info.firstNonAscii;
    starts.hasBefore = info.hasBefore;
    starts.before = info.before;
    starts.beforeNonAscii = info.beforeNonAscii;
    starts.beforeLineStart = info.beforeLineStart;
    if (info.isLiteral && !info.zeroWidth) KeepLonger(&info.required, info.literal);
    starts.required = std::move(info.required);
    starts.requiredCaseless = caseless;
    return starts;
}

}  // namespace Vorlith::Bundle
