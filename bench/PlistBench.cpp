/*
 * Times loading and writing of the fixture property lists, and the largest grammar's conversion to
 * and from the bundle editor's JSON text. FixturePLists picks the files and orders them by size.
 * The writing and JSON benchmarks load or convert before their loop, so only the step under test
 * repeats.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSize.h"
#include "src/tool/JsonParser.h"
#include "src/tool/JsonWriter.h"
#include "src/tool/plist/PListLoader.h"
#include "src/tool/plist/PListWriter.h"
#include "veraz/ozFile.h"

namespace {

using namespace Vorlith::Tool;

// The property lists of the fixture bundles and themes, largest first.
std::vector<std::filesystem::path> FixturePLists() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(VORLITH_FIXTURES_DIR))) {
        const auto extension = entry.path().extension().string();
        // rfind(".tm", 0) == 0 is a prefix test, so any extension that starts with .tm matches,
        // such as .tmLanguage or .tmTheme.
        if (entry.is_regular_file() && (extension.rfind(".tm", 0) == 0 || extension == ".plist")) {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
        return std::filesystem::file_size(a) > std::filesystem::file_size(b);
    });
    // All files are kept normally and the three largest in the smoke run; min keeps the count when
    // fewer than three exist.
    paths.resize(std::min(paths.size(), BenchSize(paths.size(), 3)));
    return paths;
}

std::int64_t TotalBytes(const std::vector<std::filesystem::path>& paths) {
    std::int64_t bytes = 0;
    // A file whose size cannot be read counts as zero bytes.
    for (const auto& path : paths) bytes += veraz::ozFile::FileSize(path).value_or(0);
    return bytes;
}

void BM_LoadAllFixturePLists(benchmark::State& state) {
    const auto paths = FixturePLists();
    for (auto _ : state) {
        for (const auto& path : paths) benchmark::DoNotOptimize(PListLoader().Load(path));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paths.size()));
    state.SetBytesProcessed(state.iterations() * TotalBytes(paths));
}
BENCHMARK(BM_LoadAllFixturePLists)->Unit(benchmark::kMillisecond);

void BM_WriteAllFixturePLists(benchmark::State& state) {
    std::vector<std::shared_ptr<PListContainer>> loaded;
    for (const auto& path : FixturePLists()) loaded.push_back(PListLoader().Load(path));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        // bytes is reset in each iteration, so it ends as the output size of one pass. Throughput
        // here counts written bytes, not source bytes.
        for (const auto& container : loaded) bytes += WritePListBytes(*container).size();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(loaded.size()));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_WriteAllFixturePLists)->Unit(benchmark::kMillisecond);

// The largest grammar as the bundle editor's JSON text, and back.
void BM_GrammarToJsonText(benchmark::State& state) {
    // front() is the largest file after the sort.
    auto loaded = PListLoader().Load(FixturePLists().front());
    for (auto _ : state) benchmark::DoNotOptimize(Write(*PListToJson(loaded)));
}
BENCHMARK(BM_GrammarToJsonText)->Unit(benchmark::kMillisecond);

void BM_ParseGrammarJsonText(benchmark::State& state) {
    const std::u16string text = Write(*PListToJson(PListLoader().Load(FixturePLists().front())));
    for (auto _ : state) benchmark::DoNotOptimize(JsonParser::Parse(text));
    // Two bytes per UTF-16 unit.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_ParseGrammarJsonText)->Unit(benchmark::kMillisecond);

}  // namespace
