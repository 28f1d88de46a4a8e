#include "engine/foundation/InputArchive.h"
#include "engine/foundation/OutputArchive.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Values of one to five bytes, the spread of ids, counts and sizes in a save.
std::vector<uint64_t> SampleValues()
{
    std::mt19937_64 random(7);
    std::vector<uint64_t> values(1 << 16);
    for (uint64_t& value : values)
        value = random() >> (random() % 29 + 29);
    return values;
}

const std::vector<uint64_t>& Values()
{
    static const std::vector<uint64_t> values = SampleValues();
    return values;
}

vek::OutputArchive Encoded()
{
    vek::OutputArchive out(Values().size() * 5);
    for (uint64_t value : Values())
        out.WriteVarint(value);
    return out;
}

void VarintWrite(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        vek::OutputArchive out(Values().size() * 5);
        for (uint64_t value : Values())
            out.WriteVarint(value);
        bytes = out.Size();
        benchmark::DoNotOptimize(out.Buffer().Data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(VarintWrite);

void VarintRead(benchmark::State& state)
{
    vek::OutputArchive out = Encoded();
    const size_t size = out.Size();
    const auto block = out.Buffer().MakeShared();
    for (auto _ : state) {
        vek::InputArchive in(block, size);
        uint64_t sum = 0;
        for (size_t i = 0; i < Values().size(); ++i)
            sum += in.ReadVarint();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(VarintRead);

// The floor both varint loops are measured against: copying the same encoded bytes.
void MemcpySameBytes(benchmark::State& state)
{
    const vek::OutputArchive out = Encoded();
    std::vector<uint8_t> target(out.Size());
    for (auto _ : state) {
        std::memcpy(target.data(), out.Buffer().Data(), out.Size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.Size()));
}
BENCHMARK(MemcpySameBytes);

} // namespace
