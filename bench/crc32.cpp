#include "engine/foundation/Crc32.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Throughput over buffers from a short name up to a save file's size.
void BM_Crc32(benchmark::State& state)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 31 + 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(vek::Crc32(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(16)->Arg(4 << 10)->Arg(1 << 20);

} // namespace
