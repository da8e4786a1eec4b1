/*
 * Times syntax highlighting of a generated C file into an HTML page. MakeInput writes the file
 * into a temporary folder and gathers the C bundle's two grammar files and a theme.
 * BM_HighlightToHtml repeats loading, colouring and writing in every iteration. BM_RenderHtmlOnly
 * colours the document once and repeats only style resolution and page writing, so the gap between
 * the two is the share taken by reading and tokenizing.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSize.h"
#include "src/cli/HighlightDocument.h"
#include "src/tool/HighlightWriter.h"
#include "src/tool/Theme.h"
#include "tests/TempFolder.h"

namespace {

using namespace Vorlith;

const std::filesystem::path kFixtures(VORLITH_FIXTURES_DIR);

// The chunk is appended whole until the text reaches the target, so the file may run past the
// target by less than one chunk.
constexpr std::string_view kChunk =
    "#include <stdio.h>\n"
    "/* Counts the words of standard input. */\n"
    "static int count_words(const char *text, size_t length)\n"
    "{\n"
    "\tint words = 0, inside = 0; // state\n"
    "\tfor (size_t i = 0; i < length; ++i) {\n"
    "\t\tif (text[i] == ' ' || text[i] == '\\n') inside = 0;\n"
    "\t\telse if (!inside) { inside = 1; ++words; }\n"
    "\t}\n"
    "\tprintf(\"%d words, %zu bytes\\n\", words, length);\n"
    "\treturn words > 0x7f ? 1 : 0;\n"
    "}\n\n";

// The TempFolder lives inside the input, so the file exists as long as the benchmark holds the
// input. size is the written byte count used for throughput.
struct BenchInput {
    TempFolder folder;
    std::filesystem::path file;
    std::size_t size = 0;
    Cli::GrammarOptions options;
    std::shared_ptr<Tool::Theme> theme;
};

// A C file of about 1 MB (4 KB for the smoke run), the C grammar and a theme.
std::unique_ptr<BenchInput> MakeInput() {
    auto input = std::make_unique<BenchInput>();
    const std::size_t bytes = BenchSize(1 << 20, 4096);
    std::string text;
    while (text.size() < bytes) text += kChunk;
    input->file = input->folder / "input.c";
    input->size = text.size();
    WriteAll(input->file, text);
    const auto syntaxes = kFixtures / "bundles/C.tmbundle/Syntaxes";
    input->options.grammarFiles = {(syntaxes / "C.plist").string(),
                                   (syntaxes / "Platform.tmLanguage").string()};
    input->theme = Tool::LoadTheme(kFixtures / "themes/Twilight.tmTheme");
    return input;
}

// End to end: reading, tokenizing, resolving styles, writing the page.
void BM_HighlightToHtml(benchmark::State& state) {
    const auto input = MakeInput();
    std::size_t pageSize = 0;
    for (auto _ : state) {
        const auto document = Cli::LoadColouredDocument(input->options, input->file.string());
        // A fresh resolver and writer in every iteration, so nothing carries over from the
        // previous page.
        Tool::ThemeStyleResolver styles(input->theme);
        Tool::HighlightWriter writer(styles, Tool::HighlightFormat::kHtml);
        writer.Begin(u"input.c");
        Cli::WriteHighlightedLines(*document->buffer, writer);
        pageSize = writer.Finish().size();
        benchmark::DoNotOptimize(pageSize);
    }
    // Throughput counts input bytes; the page size of the last iteration is reported separately.
    state.SetBytesProcessed(state.iterations() * input->size);
    state.counters["page_bytes"] = static_cast<double>(pageSize);
}
BENCHMARK(BM_HighlightToHtml)->Unit(benchmark::kMillisecond);

// The share of the above that is this side of tokenizing: styles and the page.
void BM_RenderHtmlOnly(benchmark::State& state) {
    const auto input = MakeInput();
    const auto document = Cli::LoadColouredDocument(input->options, input->file.string());
    for (auto _ : state) {
        Tool::ThemeStyleResolver styles(input->theme);
        Tool::HighlightWriter writer(styles, Tool::HighlightFormat::kHtml);
        writer.Begin(u"input.c");
        Cli::WriteHighlightedLines(*document->buffer, writer);
        benchmark::DoNotOptimize(writer.Finish());
    }
    state.SetBytesProcessed(state.iterations() * input->size);
}
BENCHMARK(BM_RenderHtmlOnly)->Unit(benchmark::kMillisecond);

}  // namespace
