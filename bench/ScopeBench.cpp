#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSize.h"
#include "src/bundle/grammar/GrammarList.h"
#include "src/bundle/grammar/GrammarLoader.h"
#include "src/bundle/scope/BufferText.h"
#include "src/bundle/scope/ScopeLineData.h"
#include "src/bundle/scope/ScopeProcessor.h"
#include "veraz/Utf.h"

// Whole-document throughput on the fixture grammars over generated inputs of
// at least 1 MB, and re-processing after a one-character edit.
//
// The inputs are built from files installed on the machine (C headers, HTML
// documentation) and from the peer harness's samples, repeated, and written to
// $VORLITH_BENCH_INPUTS (default: bench-inputs/ in the working folder) so that
// bench/compare-scopes-with-peer runs the peer tokenizer on the very same text.
namespace {

namespace fs = std::filesystem;
using namespace Vorlith;

const fs::path kFixtures = fs::path(VORLITH_FIXTURES_DIR);
const fs::path kPeerSamples = kFixtures.parent_path() / "bench" / "peer-tokenizer" / "samples";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files of `folder` (recursively) ending in `extension`, in name order,
// appended until `size` bytes; then repeated if they are fewer than that.
std::string Concatenate(const fs::path& folder, const std::string& extension, std::size_t size) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == extension)
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::string text;
    for (std::size_t i = 0; !files.empty() && text.size() < size; ++i) {
        std::string part = ReadFile(files[i % files.size()]);
        if (!veraz::IsValidUtf8(part)) continue;
        if (!part.empty() && part.back() != '\n') part += '\n';
        text += part;
        if (i > 100000) break;
    }
    return text;
}

std::string Repeat(const fs::path& file, std::size_t size) {
    std::string one = ReadFile(file);
    if (!one.empty() && one.back() != '\n') one += '\n';
    std::string text;
    while (!one.empty() && text.size() < size) text += one;
    return text;
}

struct Input {
    std::string scope;
    std::string name;  // file name of the written input
    std::string text;
};

const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = [] {
        const std::size_t size = BenchSize(1'100'000, 20'000);
        std::vector<Input> list = {
            {"source.c", "input.c", Concatenate("/usr/include", ".h", size)},
            {"source.ruby", "input.rb", Repeat(kPeerSamples / "sample.rb", size)},
            {"source.js", "input.js", Repeat(kPeerSamples / "sample.js", size)},
            {"text.html.basic", "input.html", Concatenate("/usr/share/doc", ".html", size)},
        };
        const char* folder = std::getenv("VORLITH_BENCH_INPUTS");
        const fs::path out = folder && *folder ? fs::path(folder) : fs::path("bench-inputs");
        std::error_code error;
        fs::create_directories(out, error);
        for (const Input& input : list) std::ofstream(out / input.name, std::ios::binary) << input.text;
        return list;
    }();
    return inputs;
}

// Every fixture grammar, linked, as the bundle catalogue would hold them.
Bundle::GrammarList& Grammars() {
    static Bundle::GrammarList grammars = [] {
        Bundle::GrammarList list;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(kFixtures / "bundles"))
            if (entry.path().parent_path().filename() == "Syntaxes") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) list.Add(Bundle::LoadLanguageFile(file));
        list.LinkAllGrammars();
        return list;
    }();
    return grammars;
}

const Input& FindInput(const std::string& scope) {
    for (const Input& input : Inputs())
        if (input.scope == scope) return input;
    return Inputs().front();
}

void BM_ProcessDocument(benchmark::State& state, const std::string& scope) {
    const Input& input = FindInput(scope);
    Bundle::Language* language = Grammars().FindLanguageByScope(veraz::Utf8ToUtf16(scope));
    if (!language) {
        state.SkipWithError("grammar missing");
        return;
    }
    auto buffer = Tool::MakeBufferFromText(veraz::Utf8ToUtf16(input.text));
    std::size_t units = 0;  // what the peer counts: every line and its line feed
    for (std::uint32_t i = 0; i < buffer->GetLineCount(); ++i)
        units += buffer->GetLine(i)->GetContent().size() + 1;
    Tool::ScopeProcessor processor(*buffer);
    for (auto _ : state) processor.Process(0, language);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * units * 2));
    state.counters["lines"] = buffer->GetLineCount();
    state.counters["rulesTried"] = static_cast<double>(processor.GetRulesTried());
}
BENCHMARK_CAPTURE(BM_ProcessDocument, c, std::string("source.c"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessDocument, ruby, std::string("source.ruby"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessDocument, javascript, std::string("source.js"))
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessDocument, html, std::string("text.html.basic"))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// One character typed into a line in the middle of a 100,000-line C document
// (the peer's C sample repeated; outside any block), then that line re-coloured
// with the range entry point; the next iteration deletes it again.
void BM_ReprocessAfterEdit(benchmark::State& state) {
    const std::size_t lines = BenchSize(100'000, 2'000);
    std::string one = ReadFile(kPeerSamples / "sample.c");
    if (!one.empty() && one.back() != '\n') one += '\n';
    const auto perCopy = static_cast<std::size_t>(std::count(one.begin(), one.end(), '\n'));
    std::string text;
    for (std::size_t count = 0; perCopy > 0 && count < lines; count += perCopy) text += one;
    Bundle::Language* language = Grammars().FindLanguageByScope(u"source.c");
    auto buffer = Tool::MakeBufferFromText(veraz::Utf8ToUtf16(text));
    Tool::ScopeProcessor processor(*buffer);
    processor.Process(0, language);

    // A line in the middle that starts and ends outside any block and has a word.
    std::uint32_t line = buffer->GetLineCount() / 2;
    std::uint32_t column = 0;
    for (; line < buffer->GetLineCount(); ++line) {
        const auto* record = Model::ScopeLineData::Get(*buffer->GetLine(line));
        const std::u16string_view content = buffer->GetLine(line)->GetContent();
        const std::size_t letter = content.find_first_of(u"abcdefghijklmnopqrstuvwxyz");
        column = static_cast<std::uint32_t>(letter);
        if (record && record->lineStart && record->lineStart->GetOpenBlocks().empty() &&
            record->lineEnd && record->lineEnd->GetOpenBlocks().empty() && letter != content.npos &&
            content.size() > 10)
            break;
    }
    if (line >= buffer->GetLineCount()) {
        state.SkipWithError("no line outside blocks");
        return;
    }
    bool inserted = false;
    int stillOpen = 0;
    for (auto _ : state) {
        if (inserted)
            buffer->DeleteText({column, line}, 1);
        else
            buffer->InsertText({column, line}, u"x");
        inserted = !inserted;
        const auto length = buffer->GetLine(line)->GetLength();
        stillOpen += processor.Process(line, line, 0, length, language->rootRule.get());
    }
    state.counters["lines"] = buffer->GetLineCount();
    state.counters["line"] = line;
    state.counters["stillOpen"] = stillOpen;
}
BENCHMARK(BM_ReprocessAfterEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
