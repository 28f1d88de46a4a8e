// One ship of the sample boarding encounter, as the ship setup builds it: room layout, patches and
// population, the walk graph, entity placement. The budget is 20 ms per ship with a warm patch cache; the
// counters give each step's share. The first ship, which reads and indexes the patch files, is timed apart.
#include "SampleShip.h"

#include "game/world/levels/PatchsetCache.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using vek::bench::GenerateShip;
using vek::bench::StepTimes;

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
