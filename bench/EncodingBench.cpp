/*
 * Generates one Japanese-like text and writes it once as UTF-8 and as CP932 into a temporary
 * folder. Loading, saving and an external iconv run are then timed over those two files. The files
 * are created on the first call to TheFiles, which each file-based benchmark reaches through
 * PathOf before its timed loop, and they are removed at program exit. Each benchmark takes an
 * encoding constant as its argument, and PathOf maps it to the matching file. BM_DetectEncoding
 * needs no files: it encodes its own text in memory.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench/BenchSize.h"
#include "libkel_iconv/Converter.h"
#include "src/model/Buffer.h"
#include "src/model/Encoding.h"
#include "src/model/TextLoader.h"
#include "src/model/TextWriter.h"
#include "veraz/Utf.h"
#include "veraz/ozAtomicFile.h"

// Loading and saving a large Japanese text in UTF-8 and CP932, beside the
// system's iconv command converting the same file to UTF-16LE into /dev/null.
// All figures are wall time (the command runs in a child process), in bytes of
// the file per second.

using namespace Vorlith::Model;

namespace {

std::size_t FileSize() { return BenchSize(100u << 20, 64u << 10); }

// Japanese prose-like lines of 40 to 80 characters: kana, kanji, some ASCII.
std::u16string MakeText(std::size_t utf8Bytes) {
    const std::u16string pool =
        u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ"
        u"をん"
        u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワ"
        u"ヲン"
        u"日本語文字列変換読込保存編集行末自動認識設定表示検索置換開始終了時間年月週火水木金土"
        u"、。「」・ー";
    const std::u16string ascii = u"abcdefghijklmnopqrstuvwxyz0123456789 ";
    // A fixed seed makes the text identical on every run, so figures stay comparable between runs.
    std::mt19937 random(42);
    std::u16string text;
    std::size_t bytes = 0;
    // bytes estimates the UTF-8 size by counting 3 per pool character, 1 per ASCII character and 2
    // per CRLF. For example, a 40-character line with 5 ASCII characters adds 5 + 105 + 2 = 112.
    // The last line may overshoot the target by up to one line.
    while (bytes < utf8Bytes) {
        // random() % 41 is 0 to 40, which gives 40 to 80 characters per line; on average one
        // character in eight comes from ascii.
        const int length = 40 + static_cast<int>(random() % 41);
        for (int i = 0; i < length; ++i) {
            if (random() % 8 == 0) {
                text.push_back(ascii[random() % ascii.size()]);
                bytes += 1;
            } else {
                text.push_back(pool[random() % pool.size()]);
                bytes += 3;
            }
        }
        // CRLF line ends, so a save with kLineEndCrLf can match the source file in size.
        text += u"\r\n";
        bytes += 2;
    }
    return text;
}

std::string Encode(const std::u16string& text, const char* encoding) {
    libkel_iconv::Converter converter;
    converter.Open(encoding, "UTF-16LE");
    // The buffer has room for 3 bytes per UTF-16 unit plus 16 spare, and inLeft counts bytes, 2
    // per unit. Transcode advances the pointers and lowers the counts, so whatever remains in
    // outLeft was never written and is cut off. For example, 1,000 units give a 3,016-byte buffer,
    // and with 616 left over the result is 2,400 bytes.
    std::string bytes(text.size() * 3 + 16, '\0');
    const char* in = reinterpret_cast<const char*>(text.data());
    std::size_t inLeft = text.size() * 2;
    char* out = bytes.data();
    std::size_t outLeft = bytes.size();
    converter.Transcode(&in, &inLeft, &out, &outLeft);
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

// Owns the temporary folder and both encoded files. The constructor does all generating and
// writing, and the destructor removes the folder, ignoring any error.
struct Files {
    std::filesystem::path folder;
    std::filesystem::path utf8;
    std::filesystem::path cp932;

    Files() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorlith-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern then names the created folder; a
        // failure aborts the whole run.
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        utf8 = folder / "text-utf8.txt";
        cp932 = folder / "text-cp932.txt";
        const std::u16string text = MakeText(FileSize());
        veraz::ReplaceFileContents(utf8, Encode(text, "UTF-8"));
        veraz::ReplaceFileContents(cp932, Encode(text, "CP932"));
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Built on the first call and destroyed at program exit, so the files are written once and shared
// by every benchmark.
const Files& TheFiles() {
    static Files files;
    return files;
}

const std::filesystem::path& PathOf(std::uint32_t encoding) {
    return encoding == kEncodingUtf8 ? TheFiles().utf8 : TheFiles().cp932;
}

void BM_Load(benchmark::State& state) {
    const auto encoding = static_cast<std::uint32_t>(state.range(0));
    const auto& path = PathOf(encoding);
    for (auto _ : state) {
        TextLoader loader;
        auto buffer = loader.Load(path, kEncodingAuto);
        // Loading uses automatic detection, so a null buffer or a detected encoding other than the
        // argument marks the run as failed.
        if (!buffer || loader.GetEncoding() != encoding) state.SkipWithError("wrong encoding");
        benchmark::DoNotOptimize(buffer);
        state.PauseTiming();
        buffer.reset();  // freeing half a million lines is not loading
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_Load)
    ->Arg(kEncodingUtf8)
    ->Arg(kEncodingCp932)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
    const auto encoding = static_cast<std::uint32_t>(state.range(0));
    const auto& path = PathOf(encoding);
    TextLoader loader;
    // The buffer is loaded once, outside the loop, and each iteration rewrites saved.txt from it
    // in the argument's encoding.
    auto buffer = loader.Load(path, kEncodingAuto);
    const auto out = TheFiles().folder / "saved.txt";
    for (auto _ : state) {
        if (!TextWriter::Write(out, kLineEndCrLf, encoding, *buffer))
            state.SkipWithError("save failed");
    }
    // Only the sizes are compared, after the loop, as a check that the text survived the round
    // trip.
    if (std::filesystem::file_size(out) != std::filesystem::file_size(path))
        state.SkipWithError("saved bytes differ in size");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_Save)
    ->Arg(kEncodingUtf8)
    ->Arg(kEncodingCp932)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The reference: the system's iconv command, UTF-16LE into /dev/null.
void BM_IconvCommand(benchmark::State& state) {
    const auto encoding = static_cast<std::uint32_t>(state.range(0));
    const auto& path = PathOf(encoding);
    // The path is put in single quotes for the shell, and EncodingName supplies the source
    // encoding name for iconv.
    const std::string command = std::string("iconv -f ") + EncodingName(encoding) +
                                " -t UTF-16LE '" + path.string() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("iconv failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_IconvCommand)
    ->Arg(kEncodingUtf8)
    ->Arg(kEncodingCp932)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Detection looks at the first 4096 bytes only, whatever the size of the file.
void BM_DetectEncoding(benchmark::State& state) {
    // Encoded once, outside the loop, so only DetectEncoding is timed.
    const std::string bytes = Encode(MakeText(1 << 20), "UTF-8");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DetectEncoding(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}
BENCHMARK(BM_DetectEncoding);

}  // namespace
