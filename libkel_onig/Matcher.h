#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "libkel_onig/Pattern.h"

struct re_registers;

// One compiled expression run over one UTF-16 text.
//
//   auto matcher = libkel_onig::Matcher::Create(pattern, text);
//   while (matcher->Find()) Use(matcher->GroupStart(0), matcher->GroupEnd(0));
//
// The text is not copied: the caller keeps it alive and unchanged while the
// matcher uses it. The matcher keeps its pattern alive. A matcher belongs to the
// thread that created it. Its capture table is allocated once and reused by
// every search of a scan.
namespace libkel_onig {

class Matcher {
public:
    // Null when the pattern is null or did not compile.
    static std::shared_ptr<Matcher> Create(std::shared_ptr<const Pattern> pattern,
                                           const char16_t* textStart, const char16_t* textEnd);
    static std::shared_ptr<Matcher> Create(std::shared_ptr<const Pattern> pattern,
                                           std::u16string_view text);
    ~Matcher();
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // Starts over on new text.
    void Reset(std::u16string_view text);

    // The next match at or after the current position. After an empty match the
    // scan moves on by one character, so it always ends; nothing is found once
    // the position has reached the text end.
    bool Find();
    // Find, starting at `position` instead of where the scan stands (a
    // tokenizer that moves its own position between searches).
    bool FindFrom(std::size_t position);
    // Whether the expression matches at the text start (not necessarily to its end).
    bool MatchAtStart();

    // Character index of group n of the last match, or -1 when n is out of
    // range, the group did not take part, or the last search found nothing.
    int GroupStart(int n) const;
    int GroupEnd(int n) const;
    // Empty for the same cases.
    std::u16string GroupText(int n) const;
    // Groups of the last match, group 0 (the whole match) included; 0 without a match.
    int GroupCount() const;

    // The text with each match (or only the first) replaced by `format`
    // expanded for that match (see ExpandFormat for the flags).
    std::u16string ReplaceAll(std::u16string_view format, unsigned flags);
    std::u16string ReplaceFirst(std::u16string_view format, unsigned flags);

    // Where the next Find starts, and where the last one started.
    std::size_t Position() const { return m_position; }
    std::size_t LastSearchStart() const { return m_lastSearchStart; }
    std::u16string_view Text() const { return {m_text, m_length}; }

private:
    Matcher(std::shared_ptr<const Pattern> pattern, const char16_t* text, std::size_t length);
    void ClearRegion();
    std::u16string Replace(std::u16string_view format, unsigned flags, bool all);

    std::shared_ptr<const Pattern> m_pattern;
    const char16_t* m_text = nullptr;
    std::size_t m_length = 0;
    std::size_t m_position = 0;
    std::size_t m_lastSearchStart = 0;
    re_registers* m_region = nullptr;  // null when the engine could not allocate one
    bool m_matched = false;            // invariant: the region holds the last match only if set
};

}  // namespace libkel_onig
