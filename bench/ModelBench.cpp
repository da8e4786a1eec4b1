/*
 * Times the line store of Buffer: random and sequential line reads, a line inserted and deleted in
 * the middle, a thousand undoable one-character insertions, and heap use per line. Buffers are
 * filled with numbered lines from LineText. SharedBuffer builds one buffer lazily for the read and
 * insert benchmarks, which restore its line count in each iteration. The typing and memory
 * benchmarks build their own buffers.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSize.h"
#include "src/model/Buffer.h"
#include "src/tool/InsertCommand.h"
#include "tests/tool/FakeEditView.h"

using namespace Vorlith::Model;
using namespace Vorlith::Tool;

namespace {

std::uint32_t LineCount() { return static_cast<std::uint32_t>(BenchSize(1'000'000, 1'000)); }

// 40 ASCII units, different on every line.
std::u16string LineText(std::uint32_t n) {
    std::u16string text = u"The quick brown fox jumps over 0000000000";
    // Writes n's decimal digits over the zero field from the right, at most ten of them, so n = 42
    // ends in 0000000042.
    for (std::size_t i = text.size(); n > 0 && i > 30; n /= 10) text[--i] = u'0' + n % 10;
    return text;
}

std::shared_ptr<Buffer> BuildBuffer(std::uint32_t lines) {
    auto buffer = std::make_shared<Buffer>();
    for (std::uint32_t n = 0; n < lines; ++n) buffer->AppendLine(LineText(n) + u"\n");
    buffer->GetLine(lines - 1)->SetLast(true);
    return buffer;
}

// One large buffer shared by the benchmarks that leave it as they found it.
Buffer& SharedBuffer() {
    // A function-local static, built on the first call. Each benchmark sees what earlier ones left
    // behind, which is why the insert benchmarks delete again.
    static std::shared_ptr<Buffer> buffer = BuildBuffer(LineCount());
    return *buffer;
}

void BM_GetLineRandom(benchmark::State& state) {
    Buffer& buffer = SharedBuffer();
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> pick(0, buffer.GetLineCount() - 1);
    // 4096 indices are drawn before timing, which keeps the generator out of the loop. i++ & 4095
    // cycles through them; the mask works as a modulo because 4096 is a power of two.
    std::vector<std::uint32_t> lines(4096);
    for (auto& n : lines) n = pick(random);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(buffer.GetLine(lines[i++ & 4095]));
}
BENCHMARK(BM_GetLineRandom);

void BM_ReadAllLinesInOrder(benchmark::State& state) {
    Buffer& buffer = SharedBuffer();
    for (auto _ : state) {
        std::uint64_t units = 0;
        for (std::uint32_t n = 0, count = buffer.GetLineCount(); n < count; ++n)
            units += buffer.GetLine(n)->GetLength();
        benchmark::DoNotOptimize(units);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * buffer.GetLineCount());
}
BENCHMARK(BM_ReadAllLinesInOrder)->Unit(benchmark::kMillisecond);

void BM_InsertLineMiddle(benchmark::State& state) {
    Buffer& buffer = SharedBuffer();
    const std::uint32_t middle = buffer.GetLineCount() / 2;
    const std::u16string text = LineText(42);
    for (auto _ : state) {
        buffer.InsertLine(middle, text);
        // Only the insertion is timed, and the delete that restores the shared buffer is paused.
        // The next benchmark times both steps and counts two items.
        state.PauseTiming();
        buffer.DeleteLine(middle);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertLineMiddle);

void BM_InsertAndDeleteLineMiddle(benchmark::State& state) {
    Buffer& buffer = SharedBuffer();
    const std::uint32_t middle = buffer.GetLineCount() / 2;
    const std::u16string text = LineText(42);
    for (auto _ : state) {
        buffer.InsertLine(middle, text);
        buffer.DeleteLine(middle);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_InsertAndDeleteLineMiddle);

// 1,000 single-character insertions recorded as commands, then all undone.
void BM_Type1000ThenUndoAll(benchmark::State& state) {
    // A private buffer, so the typed characters never reach the shared one.
    FakeEditView view(BuildBuffer(LineCount()));
    const std::uint32_t line = view.buffer->GetLineCount() / 2;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < 1000; ++i) {
            auto command = std::make_shared<InsertCommand>();
            // Iteration i inserts at column 10 + i of the middle line, so the characters land one
            // after another.
            command->AddRecord(MakeBufferCommand(BufferCommandKind::Insert, {10 + i, line}, u"x"));
            command->SetRange({1, line, 10 + i, line, 10 + i});
            ExecuteAndRecord(view.Context(), command);
        }
        while (view.history.CanUndo()) view.history.Undo(view.Context());
    }
    // Each iteration makes 1,000 executions and 1,000 undos, and undoing all of them restores the
    // line before the next iteration.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2000);
}
BENCHMARK(BM_Type1000ThenUndoAll)->Unit(benchmark::kMillisecond);

// Heap bytes of a buffer of 40-unit lines against the text's UTF-16 size.
void BM_MemoryPerLine(benchmark::State& state) {
    const std::uint32_t lines = LineCount();
    double ratio = 0;
    double perLine = 0;
    for (auto _ : state) {
        // uordblks counts bytes in allocated heap chunks, so the difference approximates what
        // building the buffer allocated.
        const std::size_t before = mallinfo2().uordblks;
        auto buffer = BuildBuffer(lines);
        const std::size_t used = mallinfo2().uordblks - before;
        // For example, with 1,000 lines the UTF-16 size is 82,000 bytes; 164,000 bytes used would
        // give a ratio of 2.0 and 164 bytes per line.
        const double utf16 = 2.0 * 41 * lines;  // 40 units and the terminator
        ratio = static_cast<double>(used) / utf16;
        perLine = static_cast<double>(used) / lines;
        benchmark::DoNotOptimize(buffer.get());
    }
    state.counters["bytes_per_line"] = perLine;
    state.counters["ratio_to_utf16"] = ratio;
}
BENCHMARK(BM_MemoryPerLine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
