#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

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
    // five bytes, in random order.
    MostlyOneByte,
    // The same share laid out as records hold it: of every five fields the first four are one byte and
    // the fifth is an id or size.
    RecordFields,
};

constexpr size_t kRecordFields = 5;

std::vector<uint64_t> SampleValues(Mix mix)
{
    std::mt19937_64 random(7);
    std::vector<uint64_t> values(1 << 16);
    for (size_t i = 0; i < values.size(); ++i) {
        const bool oneByte = (mix == Mix::MostlyOneByte && random() % 5 != 0) ||
                             (mix == Mix::RecordFields && i % kRecordFields != kRecordFields - 1);
        values[i] = oneByte ? random() % 128 : random() >> (random() % 29 + 29);
    }
    return values;
}

const std::vector<uint64_t>& Values(Mix mix = Mix::Uniform)
{
    static const std::vector<uint64_t> uniform = SampleValues(Mix::Uniform);
    static const std::vector<uint64_t> mostlyOneByte = SampleValues(Mix::MostlyOneByte);
    static const std::vector<uint64_t> recordFields = SampleValues(Mix::RecordFields);
    return mix == Mix::Uniform ? uniform : mix == Mix::MostlyOneByte ? mostlyOneByte : recordFields;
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

// Every value through one call site, whose branch on the length sees the values in their random order.
uint64_t ReadAtOneSite(vek::InputArchive& in, size_t count)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += in.ReadVarint();
    return sum;
}

// As a record's Load reads: each field at its own call site, whose branch sees that field's lengths only.
uint64_t ReadByField(vek::InputArchive& in, size_t count)
{
    static_assert(kRecordFields == 5);
    uint64_t sum = 0;
    for (size_t i = 0; i + kRecordFields <= count; i += kRecordFields) {
        sum += in.ReadVarint(); // a version
        sum += in.ReadVarint(); // a flag byte
        sum += in.ReadVarint(); // a small count
        sum += in.ReadVarint(); // a name's length
        sum += in.ReadVarint(); // an id or a size
    }
    return sum;
}

void VarintRead(benchmark::State& state, Mix mix, uint64_t (*read)(vek::InputArchive&, size_t))
{
    vek::OutputArchive out = Encoded(mix);
    const size_t size = out.Size();
    const size_t count = Values(mix).size();
    const auto block = out.Buffer().MakeShared();
    for (auto _ : state) {
        vek::InputArchive in(block, size);
        benchmark::DoNotOptimize(read(in, count));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK_CAPTURE(VarintRead, uniform, Mix::Uniform, ReadAtOneSite);
BENCHMARK_CAPTURE(VarintRead, mostly_one_byte, Mix::MostlyOneByte, ReadAtOneSite);
BENCHMARK_CAPTURE(VarintRead, record_fields, Mix::RecordFields, ReadByField);

// The floor the varint loops are measured against: copying the uniform mix's encoded bytes.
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
