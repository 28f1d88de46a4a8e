// One ship of the sample boarding encounter, as the ship setup builds it: room layout, patches and
// population, the walk graph, entity placement. The budget is 20 ms per ship with a warm patch cache; the
// counters give each step's share. The first ship, which reads and indexes the patch files, is timed apart.
#include "SampleEncounter.h"

#include "../tests/support/BoardingTile.h"
#include "../tests/support/TestGraph.h"

#include "game/world/levels/PatchsetCache.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/generator/EntityGenerator.h"
#include "game/world/generator/LevelGenerator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct StepTimes
{
    double layout = 0.0;
    double graph = 0.0;
    double entities = 0.0;
    size_t records = 0;

    StepTimes& operator+=(const StepTimes& other)
    {
        layout += other.layout;
        graph += other.graph;
        entities += other.entities;
        records += other.records;
        return *this;
    }
};

StepTimes GenerateShip(const vek::bench::SampleEncounter& sample)
{
    StepTimes times;
    vek::TileMap map(vek::Random::GetGlobal());
    std::vector<vek::SpawnEntity> spawns;
    const auto start = Clock::now();
    vek::LevelGenerator(sample.tilesets)
        .Generate(map, sample.encounter->generator, spawns, vek::Random::GetGlobal());
    const auto laidOut = Clock::now();
    vek::test::TestGraphBuilder(*map.layers.at(size_t(map.foregroundLayerIndex)), map.GetGraph())
        .Build(false);
    map.exitTile = vek::test::BoardingTile(map);
    const auto graphed = Clock::now();
    vek::EntityGenerator(map, sample.encounter->generator, sample.requests, spawns, 1.0f,
                         vek::Random::GetGlobal())
        .Generate();
    const auto placed = Clock::now();
    times.layout = Milliseconds(start, laidOut);
    times.graph = Milliseconds(laidOut, graphed);
    times.entities = Milliseconds(graphed, placed);
    times.records = spawns.size();
    return times;
}

void ReportSteps(benchmark::State& state, const StepTimes& total, double ships)
{
    const double whole = total.layout + total.graph + total.entities;
    state.counters["layout_ms"] = total.layout / ships;
    state.counters["graph_ms"] = total.graph / ships;
    state.counters["entities_ms"] = total.entities / ships;
    state.counters["layout_share"] = whole > 0.0 ? total.layout / whole : 0.0;
    state.counters["graph_share"] = whole > 0.0 ? total.graph / whole : 0.0;
    state.counters["entities_share"] = whole > 0.0 ? total.entities / whole : 0.0;
    state.counters["records"] = double(total.records) / ships;
}

// The first ship of a run: the patch files are read and indexed on the way.
void BM_FirstShipWithFileReading(benchmark::State& state)
{
    const vek::bench::SampleEncounter& sample = vek::bench::TheSampleEncounter();
    StepTimes total;
    double ships = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        vek::ClearPatchsetCache();
        state.ResumeTiming();
        total += GenerateShip(sample);
        ships += 1.0;
    }
    ReportSteps(state, total, ships);
}
BENCHMARK(BM_FirstShipWithFileReading)->Unit(benchmark::kMillisecond);

void BM_ShipWithWarmPatchCache(benchmark::State& state)
{
    const vek::bench::SampleEncounter& sample = vek::bench::TheSampleEncounter();
    GenerateShip(sample); // warms the cache
    StepTimes total;
    double ships = 0.0;
    for (auto _ : state) {
        total += GenerateShip(sample);
        ships += 1.0;
    }
    ReportSteps(state, total, ships);
}
BENCHMARK(BM_ShipWithWarmPatchCache)->Unit(benchmark::kMillisecond);

} // namespace
