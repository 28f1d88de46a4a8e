#include "engine/foundation/InputArchive.h"
#include "engine/foundation/OutputArchive.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

enum class Mix
{
    // Values of one to five bytes in equal parts.
    Uniform,
    // Save-like: 80 % one-byte values (flags, small counts, versions), the rest ids and sizes of up to
    // five bytes.
    MostlyOneByte,
};

std::vector<uint64_t> SampleValues(Mix mix)
{
    std::mt19937_64 random(7);
    std::vector<uint64_t> values(1 << 16);
    for (uint64_t& value : values) {
        if (mix == Mix::MostlyOneByte && random() % 5 != 0)
            value = random() % 128;
        else
            value = random() >> (random() % 29 + 29);
    }
    return values;
}

const std::vector<uint64_t>& Values(Mix mix = Mix::Uniform)
{
    static const std::vector<uint64_t> uniform = SampleValues(Mix::Uniform);
    static const std::vector<uint64_t> mostlyOneByte = SampleValues(Mix::MostlyOneByte);
    return mix == Mix::Uniform ? uniform : mostlyOneByte;
}

vek::OutputArchive Encoded(Mix mix = Mix::Uniform)
{
    vek::OutputArchive out(Values(mix).size() * 5);
    for (uint64_t value : Values(mix))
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

void VarintRead(benchmark::State& state, Mix mix)
{
    vek::OutputArchive out = Encoded(mix);
    const size_t size = out.Size();
    const size_t count = Values(mix).size();
    const auto block = out.Buffer().MakeShared();
    for (auto _ : state) {
        vek::InputArchive in(block, size);
        uint64_t sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum += in.ReadVarint();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK_CAPTURE(VarintRead, uniform, Mix::Uniform);
BENCHMARK_CAPTURE(VarintRead, mostly_one_byte, Mix::MostlyOneByte);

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
