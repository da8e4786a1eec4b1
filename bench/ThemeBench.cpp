/*
 * Times theme style lookup for scope paths in two ways. One calls SearchThemeItem for every
 * segment; the other goes through a ThemeStyleResolver built once before the loop. Both load the
 * Twilight theme from the fixtures directory and walk the same synthetic list of segments. Both
 * report one item per segment looked up.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSize.h"
#include "src/tool/Theme.h"
#include "src/tool/ThemeStyleResolver.h"

namespace {

using namespace Vorlith::Tool;

// Segment paths as a C grammar leaves them, in a plausible mix.
const std::u16string kPaths[] = {
    u"source.c",
    u"source.c meta.preprocessor.c.include",
    u"source.c meta.preprocessor.c.include keyword.control.import.include.c",
    u"source.c meta.preprocessor.c.include string.quoted.other.lt-gt.include.c",
    u"source.c meta.function.c entity.name.function.c",
    u"source.c meta.function.c storage.type.c",
    u"source.c meta.block.c",
    u"source.c meta.block.c keyword.control.c",
    u"source.c meta.block.c storage.type.c",
    u"source.c meta.block.c constant.numeric.c",
    u"source.c meta.block.c string.quoted.double.c",
    u"source.c meta.block.c string.quoted.double.c punctuation.definition.string.begin.c",
    u"source.c meta.block.c string.quoted.double.c constant.character.escape.c",
    u"source.c meta.block.c comment.line.double-slash.c",
    u"source.c meta.block.c meta.function-call.c support.function.C99.c",
    u"source.c comment.block.c",
    u"source.c comment.block.c punctuation.definition.comment.c",
};

// The segments of a document of `lines` lines, eight per line.
std::vector<const std::u16string*> Segments(std::size_t lines) {
    std::vector<const std::u16string*> segments;
    const std::size_t kinds = std::size(kPaths);
    for (std::size_t line = 0; line < lines; ++line) {
        for (std::size_t i = 0; i < 8; ++i) segments.push_back(&kPaths[(line * 7 + i * 3) % kinds]);
    }
    return segments;
}

std::shared_ptr<Theme> Twilight() {
    return LoadTheme(std::filesystem::path(VORLITH_FIXTURES_DIR) / "themes/Twilight.tmTheme");
}

void BM_SearchThemeItemUncached(benchmark::State& state) {
    const auto theme = Twilight();
    const auto segments = Segments(BenchSize(10000, 10));
    for (auto _ : state) {
        for (const auto* path : segments)
            benchmark::DoNotOptimize(SearchThemeItem(*path, theme.get()));
    }
    // One item per segment per iteration, so the reported rate is lookups per second.
    state.SetItemsProcessed(state.iterations() * segments.size());
}
BENCHMARK(BM_SearchThemeItemUncached)->Unit(benchmark::kMillisecond);

void BM_SearchThemeItemCached(benchmark::State& state) {
    const auto theme = Twilight();
    const auto segments = Segments(BenchSize(10000, 10));
    // The resolver is built outside the timed loop and reused for every segment of every
    // iteration.
    ThemeStyleResolver styles(theme);
    for (auto _ : state) {
        // Resolve yields a reference; keeping its address alive stops the lookup from being
        // optimised away.
        for (const auto* path : segments) benchmark::DoNotOptimize(&styles.Resolve(*path));
    }
    state.SetItemsProcessed(state.iterations() * segments.size());
}
BENCHMARK(BM_SearchThemeItemCached)->Unit(benchmark::kMillisecond);

}  // namespace
