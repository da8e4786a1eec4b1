/*
 * Times UTF-8/UTF-16 conversion of mixed Japanese and ASCII text. Also times a log line written
 * through a handler that discards output, with the channel disabled (Arg 0) or enabled (Arg 1).
 * The last benchmark opens a trace scope with and without a profiler installed.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSize.h"
#include "veraz/Utf.h"
#include "veraz/log/ozLog.h"
#include "veraz/log/ozTraceProfiler.h"
#include "veraz/log/ozXLogHandler.h"

namespace {

std::string JapaneseText(std::size_t bytes) {
    const std::string line = "日本語のテキストと ASCII text が混ざった行です。\n";
    std::string text;
    while (text.size() < bytes) text += line;
    return text;
}

void BM_Utf8ToUtf16(benchmark::State& state) {
    const std::string text = JapaneseText(BenchSize(1 << 20, 1 << 10));
    for (auto _ : state) benchmark::DoNotOptimize(veraz::Utf8ToUtf16(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToUtf16);

void BM_Utf16ToUtf8(benchmark::State& state) {
    const std::u16string text = veraz::Utf8ToUtf16(JapaneseText(BenchSize(1 << 20, 1 << 10)));
    for (auto _ : state) benchmark::DoNotOptimize(veraz::Utf16ToUtf8(text));
    // Two bytes are counted per UTF-16 unit.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(BM_Utf16ToUtf8);

class NullHandler : public veraz::ozXLogHandler {
public:
    void WriteWide(std::u16string_view line) override { benchmark::DoNotOptimize(line.data()); }
    void WriteNarrow(std::string_view) override {}
};

void BM_LogWriteLine(benchmark::State& state) {
    veraz::ozLog log;
    log.SetHandler(std::make_shared<NullHandler>());
    // Arg 0 measures the cost of a disabled channel, Arg 1 the full write to the null handler.
    log.Channel(0)->SetEnabled(state.range(0) != 0);
    const std::u16string line(80, u'x');
    for (auto _ : state) log.Channel(0)->WriteLine(line);
}
BENCHMARK(BM_LogWriteLine)->Arg(0)->Arg(1);

void BM_TraceScope(benchmark::State& state) {
    veraz::ozTraceProfiler profiler;
    if (state.range(0)) veraz::ozTraceProfiler::Install(&profiler);
    for (auto _ : state) veraz::TraceScope scope("ScopeProcessor.ProcessLine");
    // Cleared so the static hook does not keep pointing at the local profiler once it is
    // destroyed.
    veraz::ozTraceProfiler::Install(nullptr);
}
BENCHMARK(BM_TraceScope)->Arg(0)->Arg(1);

}  // namespace
