// The load of the sample's first mission, "scout_wreck", as the encounter flow runs it: the mission's
// objectives and spawn requests, the ship's generation (here without a worker, so on this thread), its
// set-up and the spawning of its entities, from a cold patch cache. The budget is 100 ms of CPU; the
// yardstick, timed in the same run, is one warm-cache ship of the boarding sample, and the ratio of the two
// is reported.
#include "BenchBattle.h"
#include "SampleShip.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/world/levels/PatchsetCache.h"
#include "game/world/tilemap/TileMap.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

double CpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

void BM_SampleEncounterLoadAgainstAWarmShip(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    // The boarding sample of the ship benchmarks, from the tables the battle content loaded.
    vek::bench::SampleEncounter sample;
    sample.encounter = vek::EncounterDefinition::GetTable().Find("pirate_raid");
    sample.tilesets["Tilesets/drifter.xml"] = std::make_shared<vek::Tileset>("Tilesets/drifter.xml");
    sample.requests.requests = {{"crew_gunner", 1, 2, 1}};
    vek::bench::GenerateShip(sample); // warms the cache for the yardstick
    double loads = 0.0;
    double loadCpu = 0.0;
    double yardstickCpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<vek::bench::BenchBattle>();
        battle->world.Tilesets = sample.tilesets;
        auto trigger = std::make_shared<vek::EncounterTrigger>("scout_wreck", "wreck_drift");
        trigger->transitionStarted = true;
        battle->session.pendingTrigger = trigger;
        vek::ClearPatchsetCache();
        state.ResumeTiming();
        const double before = CpuMilliseconds();
        battle->simulator.GetEncounterSimulator().Update(vek::UpdateInfo{});
        loadCpu += CpuMilliseconds() - before;
        state.PauseTiming();
        if (battle->world.CurrentEncounter == nullptr || battle->world.EncounterState < 2)
            state.SkipWithError("the encounter did not load");
        vek::ClearPatchsetCache();
        vek::bench::GenerateShip(sample); // warm again
        const double yardstickStart = CpuMilliseconds();
        vek::bench::GenerateShip(sample);
        yardstickCpu += CpuMilliseconds() - yardstickStart;
        battle.reset();
        state.ResumeTiming();
        loads += 1.0;
    }
    state.counters["load_cpu_ms"] = loadCpu / loads;
    state.counters["yardstick_cpu_ms"] = yardstickCpu / loads;
    state.counters["ratio"] = yardstickCpu > 0.0 ? loadCpu / yardstickCpu : 0.0;
    state.counters["within_100ms"] = loadCpu / loads < 100.0 ? 1.0 : 0.0;
}
BENCHMARK(BM_SampleEncounterLoadAgainstAWarmShip)->Unit(benchmark::kMillisecond);

} // namespace
