/*
 * Times single draws from vek::Random, namely a raw 32-bit value, a bounded integer, a float in a
 * range and a unit vector, each loop drawing from its own generator, built with the same arguments
 * before timing starts.
 */
#include "engine/foundation/math/Random.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NextUInt32(benchmark::State& state)
{
    vek::Random random(1, 16052147);
    for (auto _ : state)
        benchmark::DoNotOptimize(random.NextUInt32());
}
BENCHMARK(BM_NextUInt32);

void BM_NextInt(benchmark::State& state)
{
    vek::Random random(1, 16052147);
    for (auto _ : state)
        benchmark::DoNotOptimize(random.NextInt(1000));
}
BENCHMARK(BM_NextInt);

void BM_RangeFloat(benchmark::State& state)
{
    vek::Random random(1, 16052147);
    for (auto _ : state)
        benchmark::DoNotOptimize(random.RangeFloat(-5.0f, 5.0f));
}
BENCHMARK(BM_RangeFloat);

void BM_UnitVector(benchmark::State& state)
{
    vek::Random random(1, 16052147);
    for (auto _ : state)
        benchmark::DoNotOptimize(random.UnitVector());
}
BENCHMARK(BM_UnitVector);

} // namespace
