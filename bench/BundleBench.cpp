#include <benchmark/benchmark.h>

#include <filesystem>

#include "src/bundle/BundleCatalogue.h"

namespace {

using namespace Vorlith::Bundle;

const std::filesystem::path kBundles = std::filesystem::path(VORLITH_FIXTURES_DIR) / "bundles";

// The whole catalogue of the fixture bundles, as start-up builds it (grammars not included).
void BM_LoadAllFixtureBundles(benchmark::State& state) {
    BundleCatalogue catalogue(kBundles, "");
    for (auto _ : state) {
        catalogue.LoadAllBundles();
        benchmark::DoNotOptimize(catalogue.Bundles().data());
    }
}
BENCHMARK(BM_LoadAllFixtureBundles)->Unit(benchmark::kMillisecond);

// The bundle with the most snippets. Both are small enough for the smoke run as they are.
void BM_LoadOneBundle(benchmark::State& state) {
    const std::filesystem::path folder = kBundles / "Ruby.tmbundle";
    for (auto _ : state) benchmark::DoNotOptimize(LoadBundle(folder));
}
BENCHMARK(BM_LoadOneBundle)->Unit(benchmark::kMillisecond);

}  // namespace
