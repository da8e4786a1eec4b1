#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSize.h"
#include "libkel_onig/Matcher.h"
#include "libkel_onig/Pattern.h"

namespace {

// One long line of source-like text (no line feed), `length` UTF-16 units.
std::u16string LongLine(std::size_t length) {
    const std::u16string words[] = {u"let ", u"value",   u" = ",     u"count", u" + 42; ",
                                    u"関数", u"(item) ", u"return ", u"7 ",    u"x; "};
    std::u16string line;
    for (std::size_t i = 0; line.size() < length; ++i) line += words[(i * 7 + i / 3) % 10];
    line.resize(length);
    return line;
}

void ScanAll(benchmark::State& state, std::u16string_view source) {
    const std::u16string line = LongLine(BenchSize(1 << 20, 1 << 10));
    auto matcher = libkel_onig::Matcher::Create(libkel_onig::CreatePattern(source), line);
    std::size_t matches = 0;
    for (auto _ : state) {
        matcher->Reset(line);
        while (matcher->Find()) ++matches;
    }
    benchmark::DoNotOptimize(matches);
    state.counters["matches"] =
        static_cast<double>(matches) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size() * 2));
}

// A literal that occurs nowhere: the search skips through the line.
void BM_FindLiteral(benchmark::State& state) { ScanAll(state, u"needle"); }
BENCHMARK(BM_FindLiteral)->Unit(benchmark::kMillisecond);

// A class pattern matched thousands of times: one Find per number.
void BM_FindClass(benchmark::State& state) { ScanAll(state, u"[0-9]+"); }
BENCHMARK(BM_FindClass)->Unit(benchmark::kMillisecond);

void BM_CreatePattern(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            libkel_onig::CreatePattern(u"\\b(?:if|else|for|while|return)\\b|(\"[^\"]*\")"));
    }
}
BENCHMARK(BM_CreatePattern);

}  // namespace
