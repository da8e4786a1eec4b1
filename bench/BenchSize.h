#pragma once

#include <cstddef>
#include <cstdlib>

// The size to benchmark with: `full` normally, `smoke` when CI runs the program
// once as a smoke test (VORLITH_BENCH_SMOKE=1).
inline std::size_t BenchSize(std::size_t full, std::size_t smoke) {
    const char* value = std::getenv("VORLITH_BENCH_SMOKE");
    return value && *value == '1' ? smoke : full;
}
