#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSize.h"
#include "src/cli/HighlightDocument.h"
#include "src/tool/HighlightWriter.h"
#include "src/tool/Theme.h"
#include "tests/TempFolder.h"

namespace {

using namespace Vorlith;

const std::filesystem::path kFixtures(VORLITH_FIXTURES_DIR);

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

// A C file of about `bytes` bytes, a C grammar and a theme, coloured to HTML end
// to end: reading, tokenizing, resolving styles, writing the page.
void BM_HighlightToHtml(benchmark::State& state) {
    const std::size_t bytes = BenchSize(1 << 20, 4096);
    std::string text;
    while (text.size() < bytes) text += kChunk;
    TempFolder folder;
    const auto file = folder / "input.c";
    WriteAll(file, text);

    Cli::GrammarOptions options;
    const auto syntaxes = kFixtures / "bundles/C.tmbundle/Syntaxes";
    options.grammarFiles = {(syntaxes / "C.plist").string(),
                            (syntaxes / "Platform.tmLanguage").string()};
    const auto theme = Tool::LoadTheme(kFixtures / "themes/Twilight.tmTheme");

    std::size_t pageSize = 0;
    for (auto _ : state) {
        const auto document = Cli::LoadColouredDocument(options, file.string());
        Tool::ThemeStyleResolver styles(theme);
        Tool::HighlightWriter writer(styles, Tool::HighlightFormat::kHtml);
        writer.Begin(u"input.c");
        Cli::WriteHighlightedLines(*document->buffer, writer);
        pageSize = writer.Finish().size();
        benchmark::DoNotOptimize(pageSize);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["page_bytes"] = static_cast<double>(pageSize);
}
BENCHMARK(BM_HighlightToHtml)->Unit(benchmark::kMillisecond);

}  // namespace
