// A grammar expression (the first line) searched in a text (the rest): the
// searches with their word lists and match-start filters must find what the
// engine finds on its own, from every position.
#include <oniguruma.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "libkel_onig/Pattern.h"
#include "libkel_onig/RegexLibrary.h"
#include "src/bundle/grammar/PatternSearch.h"
#include "veraz/Utf.h"

namespace {

using namespace Vorlith::Bundle;

// The engine's own leftmost match start from `from` (where group 0 starts,
// which \K moves): -1 for none, -2 when it gave up (a backtracking bound),
// where the answers may rightly differ.
int EngineStart(const libkel_onig::Pattern& pattern, std::u16string_view text, std::size_t from) {
    static OnigRegion* region = onig_region_new();
    const auto* start = reinterpret_cast<const OnigUChar*>(text.data());
    const auto* end = reinterpret_cast<const OnigUChar*>(text.data() + text.size());
    const int result = onig_search(pattern.GetHandle(), start, end, start + 2 * from, end, region,
                                   ONIG_OPTION_NONE);
    if (result == ONIG_MISMATCH) return -1;
    return result < 0 ? -2 : region->beg[0] / 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool loaded = libkel_onig::LoadRegexLibrary();
    if (!loaded) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    if (newline == input.npos) return 0;
    const std::u16string source = veraz::Utf8ToUtf16(input.substr(0, newline));
    const std::u16string text = veraz::Utf8ToUtf16(input.substr(newline + 1));
    // \G depends on the caller's anchor, which the engine alone cannot know.
    if (source.size() > 300 || text.size() > 120 || source.find(u"\\G") != source.npos) return 0;
    auto pattern = libkel_onig::CreatePattern(source, kGrammarPatternOptions);
    if (!pattern) return 0;

    int expected[121];
    for (std::size_t from = 0; from < text.size(); ++from) {
        expected[from] = EngineStart(*pattern, text, from);
        if (expected[from] == -2) return 0;
        // A match at the very end is of no use to a caller.
        if (expected[from] == static_cast<int>(text.size())) expected[from] = -1;
    }
    // A search remembers what it found for the positions up to it, as the
    // engine's answers should allow; where the engine's optimiser answers
    // otherwise (\b.*`$ finds nothing in "[I`" from 0, but a match at 1 from
    // 1), the two may rightly differ.
    for (std::size_t from = 1; from < text.size(); ++from) {
        const int before = expected[from - 1];
        if (before == -1 ? expected[from] != -1
                         : before >= static_cast<int>(from) && expected[from] != before)
            return 0;
    }
    PatternSearch search(pattern);
    const std::uint64_t stamp = NewTextStamp();
    for (std::size_t from = 0; from < text.size(); ++from) {
        // Limited to a start at `from` first, as a caller with a candidate there asks.
        const bool atFrom = search.Search(stamp, text.data(), text.size(), from, from + 1, false);
        if (atFrom != (expected[from] == static_cast<int>(from))) std::abort();
        const bool found = search.Search(stamp, text.data(), text.size(), from, text.size(), false);
        if (found != (expected[from] >= 0)) std::abort();
        if (found && search.Start() != expected[from]) std::abort();
    }
    return 0;
}
