#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Vorlith::Bundle {

// A quick answer for expressions that are only a list of whole words:
//
//   \b(?:alpha|beta(?:One|Two)?)\b      or      (\s*)(\bfoo(?:Bar|Baz)\b)
//
// Grammars carry hundreds of these (library function and constant names), and
// the engine must try them at every column, since a leading \s* or \b gives it
// nothing to skip ahead with. Such an expression matches exactly where a whole
// word of the line is one of the listed words (after the whitespace just before
// it, for the (\s*) form), so looking the line's words up in a set finds the
// leftmost match without the engine. Look-behinds before the list and a
// look-ahead after it (`(?<!\.)\b(do|end)\b(?![?!])`) can only reject a
// listed word: there the first listed word is where the engine has to start.
// So can an ending that lets a word end only where the line's word ends, and
// then the words may hold punctuation, found by the word they start with:
//
//   \b(defined[?]|exit!|puts)(\b|(?<=[?!]))(?![?!])
//
//   auto words = WordListPrefilter::Create(source);  // null: not such an expression
//   std::size_t start = 0;
//   if (words && words->FindFirst(text, length, stamp, from, &start) == Answer::NoMatch) ...
//
// Only lines of ASCII text are answered (the engine's \w and \s are Unicode's);
// for other lines the caller searches as usual.
class WordListPrefilter {
public:
    enum class Answer { Unknown, NoMatch, MatchAt };

    // Null unless `source` has one of the two forms above with a word list the
    // expansion keeps small enough.
    static std::unique_ptr<WordListPrefilter> Create(std::u16string_view source);

    // Where the leftmost match in [from, length) of `text` starts (with
    // look-arounds: where the first possible one starts), or that there is none. `stamp` identifies the text as in PatternSearch (the line's
    // words are split once per stamp and length).
    Answer FindFirst(const char16_t* text, std::size_t length, std::uint64_t stamp,
                     std::size_t from, std::size_t* start) const;

private:
    WordListPrefilter() = default;

    static constexpr std::size_t kBloomBits = 1 << 14;
    std::unordered_set<std::u16string> m_words;
    std::bitset<kBloomBits> m_bloom;  // by word hash: most words of a line fail here
    bool m_leadingSpace = false;      // the (\s*)(...) form
};

}  // namespace Vorlith::Bundle
