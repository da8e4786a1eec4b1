/*
 * Parses selector text into a list of top-level sequences and matches such lists against scope
 * paths. SelectorParser reads the text as space-separated pieces with detail::NextScopeName and
 * cuts each piece at punctuation. It keeps a stack of open elements that alternates between
 * sequences and alternations. Each name goes into the innermost open element, and Close checks the
 * finished element before inserting it into its parent or, at the bottom of the stack, appending
 * it to the result. MatchSelector splits the path once into a fixed array and tries each
 * alternative against every suffix of it, ranking a match by how many leading names were dropped.
 */
#include "src/bundle/scope/ScopeSelector.h"

#include <algorithm>
#include <array>
#include <span>

#include "src/bundle/scope/ScopeSelectorItem.h"
#include "src/bundle/scope/ScopeSelectorSelection.h"
#include "src/bundle/scope/ScopeSelectorTraverser.h"

namespace Vorlith::Tool {

namespace {

// Paths with more names than this do not fit the stack array in MatchSelector and go through the
// slower suffix loop instead.
constexpr std::size_t kMaxSplitNames = 64;

// Only these characters end a name inside a piece; "-" is not among them, so it stays part of a
// name.
bool IsPunctuation(char16_t c) { return c == u',' || c == u'(' || c == u')' || c == u'|'; }

// The open elements while parsing, innermost last; they alternate between
// sequences and alternations, starting with a sequence.
class SelectorParser {
public:
    // Example "a (b | c)": the pieces are "a", "(b", "|" and "c)". "(" opens an alternation with a
    // sequence inside it, and "b" goes into that sequence. "|" closes that sequence into the
    // alternation and opens another. In "c)", "c" is added and ")" closes both the sequence and
    // the alternation, which lands in the outer sequence after "a". The final closing loop then
    // appends that sequence as the only alternative.
    ScopeSelector Parse(std::u16string_view text) {
        std::u16string_view rest = text;
        for (std::u16string_view piece = detail::NextScopeName(rest); !piece.empty();
             piece = detail::NextScopeName(rest)) {
            // "-" is an operator only standing between spaces; in a name it is text.
            if (piece == u"-") {
                // The flag stays on this open sequence, so every later name or parenthesis of the
                // same sequence goes to its exclusions until it is closed.
                Top().exclusion = true;
                continue;
            }
            std::size_t start = 0;
            // The index runs one past the end so that the last name of a piece is flushed, and
            // start skips over the punctuation character itself.
            for (std::size_t i = 0; i <= piece.size(); ++i) {
                if (i < piece.size() && !IsPunctuation(piece[i])) continue;
                if (i > start) AddName(piece.substr(start, i - start));
                if (i < piece.size()) AddPunctuation(piece[i]);
                start = i + 1;
            }
        }
        while (!m_open.empty()) Close();
        return std::move(m_selector);
    }

private:
    // An element being built, with the flag that sends further insertions into a sequence's
    // exclusions.
    struct Open {
        std::shared_ptr<IScopeSelectorItem> element;
        bool exclusion = false;
    };

    // After a surplus ")" nothing is open: a new alternative starts.
    Open& Top() {
        if (m_open.empty()) m_open.push_back({std::make_shared<ScopeSelectorGroup>()});
        return m_open.back();
    }

    void AddName(std::u16string_view name) {
        Insert(Top(), std::make_shared<ScopeSelectorItem>(std::u16string(name)));
    }

    void AddPunctuation(char16_t c) {
        switch (c) {
            case u'(':
                // Called only for its side effect: a sequence lies beneath the new alternation, so
                // the alternation is inserted into a sequence when it closes.
                Top();
                m_open.push_back({std::make_shared<ScopeSelectorSelection>()});
                m_open.push_back({std::make_shared<ScopeSelectorGroup>()});
                break;
            case u'|':
            case u',':
                // At the bottom of the stack the closed sequence becomes a top-level alternative,
                // so a top-level "|" separates alternatives just as "," does.
                Close();
                m_open.push_back({std::make_shared<ScopeSelectorGroup>()});
                break;
            case u')':
                // The first Close puts the inner sequence into its alternation and the second puts
                // the alternation into the sequence beneath it. Without an open "(", the first
                // ends the top-level sequence and the second finds the stack empty.
                Close();
                Close();
                break;
        }
    }

    static void Insert(Open& target, std::shared_ptr<IScopeSelectorItem> element) {
        // The exclusion flag of the target decides between a sequence's elements and its
        // exclusions; an alternation takes the element as an alternative either way.
        ScopeSelectorItemInserter inserter(std::move(element), target.exclusion);
        target.element->Accept(inserter);
    }

    void Close() {
        if (m_open.empty()) return;
        std::shared_ptr<IScopeSelectorItem> element = std::move(m_open.back().element);
        m_open.pop_back();
        // An empty element is dropped here. For example, "()" leaves an empty sequence, which is
        // dropped, and then an alternation with no alternative, which is dropped too.
        if (!ScopeSelectorItemValidator::IsValid(*element)) return;
        if (!m_open.empty()) {
            Insert(m_open.back(), std::move(element));
            return;
        }
        // Only sequences reach the bottom of the stack.
        if (auto group = std::dynamic_pointer_cast<ScopeSelectorGroup>(element)) {
            m_selector.push_back(std::move(group));
        }
    }

    // Parsing starts with one sequence open, so the first name has a target without Top having to
    // create one.
    std::vector<Open> m_open{{std::make_shared<ScopeSelectorGroup>()}};
    ScopeSelector m_selector;
};

// Drops the first name of `path` with the spaces around it.
std::u16string_view WithoutFirstName(std::u16string_view path) {
    // NextScopeName advances `path` past the first name; the spaces after it are skipped on the
    // next line.
    detail::NextScopeName(path);
    const std::size_t next = path.find_first_not_of(u' ');
    return next == std::u16string_view::npos ? std::u16string_view{} : path.substr(next);
}

}  // namespace

ScopeSelector ParseSelector(std::u16string_view text) { return SelectorParser().Parse(text); }

// Example: selector "string" against "source.c meta.block string.quoted". The path splits into 3
// names. Drops 0 and 1 fail, and drop 2 matches "string.quoted", so the result has rank 2 and
// score 1.
ScopeMatchState MatchSelector(const ScopeSelector& selector, std::u16string_view path) {
    ScopeMatchState best;
    best.name = path;
    if (selector.empty()) {
        best.matched = true;
        return best;
    }
    // The path is split once, on the stack; an unusually deep path is matched
    // through the alternatives' own Match instead.
    std::array<std::u16string_view, kMaxSplitNames> names;
    std::size_t count = 0;
    std::u16string_view rest = path;
    // The loop counts at most one name past the limit, so count == kMaxSplitNames + 1 marks an
    // overflowing path without walking the rest of it.
    for (auto name = detail::NextScopeName(rest); !name.empty() && count <= kMaxSplitNames;
         name = detail::NextScopeName(rest)) {
        if (count < kMaxSplitNames) names[count] = name;
        ++count;
    }
    const bool split = count <= kMaxSplitNames;

    for (const auto& alternative : selector) {
        ScopeMatchState state;
        std::uint32_t dropped = 0;
        if (split) {
            // The whole path, then without its first name, and so on; an empty
            // path is tried once.
            const std::span<const std::u16string_view> all(names.data(), count);
            // For an empty path, count is 0 and the single try passes an empty span, which only a
            // sequence with no elements matches; std::min keeps subspan in range.
            for (; dropped < std::max<std::size_t>(count, 1); ++dropped) {
                // MatchesNames compares from the start of the span, so each drop moves the start
                // of the match one name to the right. The first success gives this alternative's
                // leftmost match.
                if (alternative->MatchesNames(all.subspan(std::min<std::size_t>(dropped, count)))) {
                    state.matched = true;
                    state.score = 1;
                    break;
                }
            }
        } else {
            // The score comes from the alternative's Match, which raises it on success. The loop
            // stops at the first match or once no names are left.
            for (std::u16string_view suffix = path;; ++dropped) {
                state.name = suffix;
                alternative->Match(state);
                if (state.matched) break;
                suffix = WithoutFirstName(suffix);
                if (suffix.empty()) break;
            }
        }
        if (!state.matched) continue;
        // Across alternatives the rightmost start wins. A match with an equal or lower rank can
        // still raise the score kept with the best rank. For example, "meta, string" against the
        // path above gives rank 2 from "string".
        if (!best.matched || dropped > best.rank) {
            best.matched = true;
            best.rank = dropped;
            best.score = state.score;
        } else if (state.score > best.score) {
            best.score = state.score;
        }
    }
    return best;
}

std::u16string ToString(const ScopeSelector& selector) {
    std::u16string text;
    for (std::size_t i = 0; i < selector.size(); ++i) {
        if (i > 0) text += u", ";
        text += selector[i]->ToString();
    }
    return text;
}

}  // namespace Vorlith::Tool
