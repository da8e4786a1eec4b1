#include <benchmark/benchmark.h>

#include <filesystem>

#include "src/bundle/BundleCatalogue.h"
#include "src/bundle/grammar/GrammarLoader.h"

namespace {

using namespace Vorlith::Bundle;

const std::filesystem::path kBundles = std::filesystem::path(VORLITH_FIXTURES_DIR) / "bundles";

// The whole catalogue of the fixture bundles, as start-up builds it: every item
// loaded, filed in the scope database, and the grammars linked.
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

// The grammars alone: the Syntaxes folders' files, loaded and linked.
void BM_LoadAndLinkFixtureGrammars(benchmark::State& state) {
    std::vector<std::filesystem::path> files;
    for (const auto& bundle : ListBundleFolders({kBundles}))
        for (const auto& entry : std::filesystem::directory_iterator(bundle / "Syntaxes"))
            files.push_back(entry.path());
    for (auto _ : state) {
        GrammarList grammars;
        for (const auto& file : files) grammars.Add(LoadLanguageFile(file));
        grammars.LinkAllGrammars();
        benchmark::DoNotOptimize(grammars.Languages().data());
    }
}
BENCHMARK(BM_LoadAndLinkFixtureGrammars)->Unit(benchmark::kMillisecond);

}  // namespace
