/*
 * Times three CRC-32 routines over identical generated bytes at 16 bytes, 4 KiB and 1 MiB. Each
 * benchmark hands its routine to Throughput, which fills the buffer before the timed loop, keeps
 * every checksum alive so the call cannot be dropped, and reports bytes per second.
 */
#include "engine/foundation/files/Crc32.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(benchmark::State& state)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(state.range(0)));
    // The factor 31 is odd, so the low byte takes 256 different values before repeating: 7, 38, 69
    // and so on.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 31 + 7);
    return bytes;
}

template <class Checksum> void Throughput(benchmark::State& state, Checksum checksum)
{
    const std::vector<unsigned char> bytes = Bytes(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(checksum(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The plain byte-at-a-time table loop, the floor any CRC-32 must clear.
uint32_t ByteTableCrc32(const unsigned char* data, size_t length)
{
    // Built on the first call and kept, so later calls pay only for the loop below.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            // Eight shifts fold one byte into the reflected polynomial: entry 0 stays 0, entry 1
            // becomes 0x77073096.
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            entries[i] = value;
        }
        return entries;
    }();
    // Starting from all ones makes leading zero bytes count; with the final inversion, empty input
    // gives 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// Buffers from a short name up to a save file's size.
void Crc32(benchmark::State& state)
{
    Throughput(state, [](const unsigned char* data, size_t length) { return vek::Crc32(data, length); });
}
BENCHMARK(Crc32)->Arg(16)->Arg(4 << 10)->Arg(1 << 20);

// The library it calls, directly.
void ZlibCrc32(benchmark::State& state)
{
    Throughput(state, [](const unsigned char* data, size_t length) { return crc32_z(0, data, length); });
}
BENCHMARK(ZlibCrc32)->Arg(16)->Arg(4 << 10)->Arg(1 << 20);

void ByteTableLoop(benchmark::State& state)
{
    Throughput(state, ByteTableCrc32);
}
BENCHMARK(ByteTableLoop)->Arg(16)->Arg(4 << 10)->Arg(1 << 20);

} // namespace
