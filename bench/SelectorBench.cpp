/*
 * Times the scope-selector code on one fixed selector: matching it against a six-scope path, and
 * parsing its text anew on each iteration. The selector is parsed once, outside the matching loop,
 * so BM_MatchSelector times only MatchSelector.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "src/bundle/scope/ScopeSelector.h"

namespace {

using namespace Vorlith::Tool;

// Six space-separated scope names that the selector is matched against.
const std::u16string kPath =
    u"text.html.basic source.js.embedded.html meta.function.js meta.block.js "
    u"string.quoted.double.js punctuation.definition.string.begin.js";

// Three alternatives; the last matches at rank 2.
void BM_MatchSelector(benchmark::State& state) {
    const ScopeSelector selector = ParseSelector(
        u"comment.block, (string.regexp | constant.numeric) meta.tag, "
        u"meta.function (meta.block | meta.brace) string");
    for (auto _ : state) benchmark::DoNotOptimize(MatchSelector(selector, kPath));
}
BENCHMARK(BM_MatchSelector);

// Same selector text as above, so parse and match costs can be compared.
void BM_ParseSelector(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ParseSelector(u"comment.block, (string.regexp | constant.numeric) meta.tag, "
                          u"meta.function (meta.block | meta.brace) string"));
    }
}
BENCHMARK(BM_ParseSelector);

}  // namespace
