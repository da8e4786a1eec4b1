/*
 * Reads scope names off a space-separated path and scores one-name elements against the first of
 * them.
 */
#include "src/bundle/scope/IScopeSelectorItem.h"

namespace Vorlith::Tool::detail {

std::u16string_view NextScopeName(std::u16string_view& path) {
    // Runs of spaces are skipped; a path of only spaces is emptied.
    const std::size_t start = path.find_first_not_of(u' ');
    if (start == std::u16string_view::npos) {
        path = {};
        return {};
    }
    std::size_t end = path.find(u' ', start);
    if (end == std::u16string_view::npos) end = path.size();
    const std::u16string_view name = path.substr(start, end - start);
    // The space after the name stays in path; the next call skips it.
    path.remove_prefix(end);
    return name;
}

void MatchFirstName(const IScopeSelectorItem& item, ScopeMatchState& state) {
    std::u16string_view rest = state.name;
    const std::u16string_view name = NextScopeName(rest);
    if (name.empty()) return;  // the path ran out: the state stays as it was
    if (item.Matches(name)) {
        state.matched = true;
        ++state.score;
    } else {
        state.matched = false;
        state.score = 0;
    }
}

}  // namespace Vorlith::Tool::detail
