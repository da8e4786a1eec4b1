#include "src/bundle/grammar/WordListPrefilter.h"

#include <vector>

namespace Vorlith::Bundle {

namespace {

// Expansions larger than this are left to the engine.
constexpr std::size_t kMaxWords = 200'000;

bool IsWordUnit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// What \s matches among ASCII units.
bool IsSpaceUnit(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::uint64_t HashWord(std::u16string_view word) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char16_t c : word) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Punctuation that stands for itself outside a class.
bool IsPlainPunctuation(char16_t c) {
    return c < 0x80 &&
           std::u16string_view(u"!\"#%&',-/:;<=>@`~").find(c) != std::u16string_view::npos;
}

// Expands a list of word units, (?:...) groups, | inside groups and ? after
// an item into every word it matches; fails on anything else. With
// `punctuation`, words may also hold punctuation, written plainly, escaped or
// as a class of one ([?]).
class WordListParser {
public:
    WordListParser(std::u16string_view source, bool punctuation)
        : m_source(source), m_punctuation(punctuation) {}

    // A sequence, from the current position up to `|`, `)` or the end.
    bool ParseSequence(std::vector<std::u16string>* words) {
        words->assign(1, std::u16string());
        while (m_position < m_source.size()) {
            const char16_t c = m_source[m_position];
            std::vector<std::u16string> item;
            if (IsWordUnit(c)) {
                item.assign(1, std::u16string(1, c));
                ++m_position;
            } else if (m_source.substr(m_position, 3) == u"(?:" ||
                       (c == u'(' && m_source.substr(m_position, 2) != u"(?")) {
                m_position += c == u'(' && m_source.substr(m_position, 2) != u"(?" ? 1 : 3;
                if (!ParseAlternatives(&item) || m_position >= m_source.size() ||
                    m_source[m_position] != u')')
                    return false;
                ++m_position;
            } else if (c == u'|' || c == u')') {
                return true;
            } else if (char16_t unit = 0; m_punctuation && ReadPunctuation(&unit)) {
                item.assign(1, std::u16string(1, unit));
            } else {
                return false;
            }
            if (m_position < m_source.size() && m_source[m_position] == u'?') {
                ++m_position;
                // Lazy or possessive forms are not plain words.
                if (m_position < m_source.size() &&
                    (m_source[m_position] == u'?' || m_source[m_position] == u'+'))
                    return false;
                item.emplace_back();
            }
            if (m_position < m_source.size() &&
                (m_source[m_position] == u'*' || m_source[m_position] == u'+' ||
                 m_source[m_position] == u'{'))
                return false;
            if (words->size() * item.size() > kMaxWords) return false;
            std::vector<std::u16string> product;
            product.reserve(words->size() * item.size());
            for (const auto& head : *words)
                for (const auto& tail : item) product.push_back(head + tail);
            *words = std::move(product);
        }
        return true;
    }

    bool ParseAlternatives(std::vector<std::u16string>* words) {
        words->clear();
        // Deeper nesting than word lists use is left to the engine.
        if (++m_depth > kMaxDepth) return false;
        while (true) {
            std::vector<std::u16string> sequence;
            if (!ParseSequence(&sequence)) return false;
            if (words->size() + sequence.size() > kMaxWords) return false;
            for (auto& word : sequence) words->push_back(std::move(word));
            if (m_position < m_source.size() && m_source[m_position] == u'|') {
                ++m_position;
                continue;
            }
            --m_depth;
            return true;
        }
    }

    bool AtEnd() const { return m_position == m_source.size(); }

private:
    // One punctuation unit: plain, escaped, or a class of one.
    bool ReadPunctuation(char16_t* unit) {
        const std::u16string_view rest = m_source.substr(m_position);
        std::size_t length = 0;
        if (!rest.empty() && IsPlainPunctuation(rest[0])) {
            *unit = rest[0];
            length = 1;
        } else if (rest.size() >= 2 && rest[0] == u'\\' && rest[1] < 0x80 && !IsWordUnit(rest[1]) &&
                   rest[1] > u' ') {
            *unit = rest[1];
            length = 2;
        } else if (rest.size() >= 3 && rest[0] == u'[' && rest[2] == u']' && rest[1] < 0x80 &&
                   !IsWordUnit(rest[1]) && rest[1] > u' ' && rest[1] != u'^' && rest[1] != u'\\' &&
                   rest[1] != u'[' && rest[1] != u']') {
            *unit = rest[1];
            length = 3;
        } else if (rest.size() >= 4 && rest[0] == u'[' && rest[1] == u'\\' && rest[3] == u']' &&
                   rest[2] < 0x80 && !IsWordUnit(rest[2]) && rest[2] > u' ') {
            *unit = rest[2];
            length = 4;
        }
        m_position += length;
        return length > 0;
    }

    std::u16string_view m_source;
    std::size_t m_position = 0;
    bool m_punctuation = false;
    static constexpr int kMaxDepth = 200;
    int m_depth = 0;
};

struct Token {
    std::uint32_t start;
    std::uint32_t end;
    std::uint64_t hash;
};

// The words of the text last asked about, split once for every expression.
struct LineWords {
    std::uint64_t stamp = 0;
    std::size_t length = 0;
    bool ascii = false;
    std::vector<Token> tokens;
};

const LineWords& SplitWords(const char16_t* text, std::size_t length, std::uint64_t stamp) {
    thread_local LineWords words;
    if (words.stamp == stamp && words.length == length && stamp != 0) return words;
    words.stamp = stamp;
    words.length = length;
    words.tokens.clear();
    words.ascii = true;
    std::size_t i = 0;
    while (i < length) {
        if (text[i] >= 0x80) {
            words.ascii = false;
            return words;
        }
        if (!IsWordUnit(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < length && IsWordUnit(text[i])) ++i;
        if (i < length && text[i] >= 0x80) continue;  // seen as non-ASCII on the next turn
        words.tokens.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i),
                                HashWord(std::u16string_view(text + start, i - start))});
    }
    return words;
}

}  // namespace

// The length of the group that opens at `source[0]`, or 0 (escapes and
// classes inside it are stepped over).
std::size_t GroupLength(std::u16string_view source) {
    int depth = 0;
    bool inClass = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char16_t c = source[i];
        if (c == u'\\') {
            ++i;
        } else if (inClass) {
            if (c == u']') inClass = false;
        } else if (c == u'[') {
            inClass = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i + 1;
        }
    }
    return 0;
}

// The length of the class that opens at `source[0]`, or the rest of the
// source when it does not close.
std::size_t ClassLength(std::u16string_view source) {
    for (std::size_t i = 1; i < source.size(); ++i) {
        if (source[i] == u'\\')
            ++i;
        else if (source[i] == u']')
            return i + 1;
    }
    return source.size();
}

// Look-behind groups before and a look-ahead group after the word list only
// ever reject a listed word, never accept another: strips them.
std::u16string_view WithoutLookArounds(std::u16string_view source, bool* found) {
    while (source.starts_with(u"(?<!") || source.starts_with(u"(?<=")) {
        const std::size_t length = GroupLength(source);
        if (length == 0) return {};
        source.remove_prefix(length);
        *found = true;
    }
    for (std::u16string_view opener : {u"(?!", u"(?="}) {
        const std::size_t at = source.rfind(opener);
        if (at != source.npos && at > 0 && GroupLength(source.substr(at)) == source.size() - at) {
            source = source.substr(0, at);
            *found = true;
            break;
        }
    }
    return source;
}

// Whether what follows a word list lets a listed word end only where the
// line's word ends: it starts with \b, or with a group each of whose
// alternatives starts with \b or looks behind at a unit that is no word unit
// (which a word of word units alone cannot end with).
bool EndsAtWordEnd(std::u16string_view tail) {
    // A | outside any group would make the rest another alternative.
    for (std::size_t i = 0; i < tail.size();) {
        if (tail[i] == u'|') return false;
        const std::size_t group = tail[i] == u'(' ? GroupLength(tail.substr(i)) : 0;
        if (tail[i] == u'(' && group == 0) return false;
        i += group > 0          ? group
             : tail[i] == u'\\' ? 2
             : tail[i] == u'['  ? ClassLength(tail.substr(i))
                                : 1;
    }
    if (tail.starts_with(u"\\b")) return true;
    if (!tail.starts_with(u"(")) return false;
    const std::size_t length = GroupLength(tail);
    if (length == 0) return false;
    std::u16string_view inside = tail.substr(1, length - 2);
    if (inside.starts_with(u"?:")) inside.remove_prefix(2);
    while (true) {
        std::size_t branchLength = 0;
        if (inside.starts_with(u"\\b")) {
            branchLength = 2;
        } else if (inside.starts_with(u"(?<=[") || inside.starts_with(u"(?<!")) {
            branchLength = GroupLength(inside);
            if (branchLength == 0 || inside.starts_with(u"(?<!")) return false;
            for (char16_t c : inside.substr(5, branchLength - 5))
                if (IsWordUnit(c) || c == u'\\' || c == u'^') return false;
        } else {
            return false;
        }
        // The rest of the branch can only reject.
        const std::size_t bar = inside.find(u'|', branchLength);
        if (bar == inside.npos) return true;
        if (inside.substr(branchLength, bar - branchLength).find_first_of(u"()[|") !=
            std::u16string_view::npos)
            return false;
        inside.remove_prefix(bar + 1);
    }
}

std::unique_ptr<WordListPrefilter> WordListPrefilter::Create(std::u16string_view fullSource) {
    bool lookArounds = false;
    const std::u16string_view source = WithoutLookArounds(fullSource, &lookArounds);
    constexpr std::u16string_view kSpacePrefix = u"(\\s*)(\\b";
    constexpr std::u16string_view kBoundary = u"\\b";
    bool leadingSpace = false;
    bool punctuation = false;
    std::u16string_view middle;
    if (!lookArounds && source.starts_with(kSpacePrefix) && source.ends_with(u"\\b)")) {
        leadingSpace = true;
        middle = source.substr(kSpacePrefix.size(), source.size() - kSpacePrefix.size() - 3);
    } else if (source.starts_with(kBoundary) && source.ends_with(kBoundary) && source.size() >= 4) {
        middle = source.substr(2, source.size() - 4);
    } else if (const std::size_t list =
                   source.starts_with(u"\\b(") ? GroupLength(source.substr(2)) : 0;
               list > 0 && EndsAtWordEnd(source.substr(2 + list))) {
        // \b(list) followed by what only rejects: the words may hold
        // punctuation (defined?, exit!), matched up to the word they start with.
        middle = source.substr(2, list);
        punctuation = true;
    } else {
        return nullptr;
    }
    // A | outside any group would split the boundaries from each other.
    WordListParser parser(middle, punctuation);
    std::vector<std::u16string> words;
    if (!parser.ParseSequence(&words) || !parser.AtEnd() || words.empty()) return nullptr;
    std::unique_ptr<WordListPrefilter> filter(new WordListPrefilter);
    filter->m_leadingSpace = leadingSpace;
    for (auto& word : words) {
        // A listed word is found by the word of the line it starts with.
        std::size_t stem = 0;
        while (stem < word.size() && IsWordUnit(word[stem])) ++stem;
        word.resize(stem);
        if (word.empty()) return nullptr;  // \b\b alone matches without a word
        filter->m_bloom.set(HashWord(word) % kBloomBits);
        filter->m_words.insert(std::move(word));
    }
    return filter;
}

WordListPrefilter::Answer WordListPrefilter::FindFirst(const char16_t* text, std::size_t length,
                                                       std::uint64_t stamp, std::size_t from,
                                                       std::size_t* start) const {
    const LineWords& words = SplitWords(text, length, stamp);
    if (!words.ascii) return Answer::Unknown;
    for (const Token& token : words.tokens) {
        // A word that begins before `from` has no boundary at or after it.
        if (token.start < from || !m_bloom.test(token.hash % kBloomBits)) continue;
        if (!m_words.contains(std::u16string(text + token.start, text + token.end))) continue;
        std::size_t at = token.start;
        if (m_leadingSpace)
            while (at > from && IsSpaceUnit(text[at - 1])) --at;
        *start = at;
        return Answer::MatchAt;
    }
    return Answer::NoMatch;
}

}  // namespace Vorlith::Bundle
