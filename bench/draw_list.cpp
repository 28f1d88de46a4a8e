// Gathering the battle's draw list, sort included, for a full ship's scene: the generated "pirate_raid"
// ship with eight actors (their characters carry attached effects), thirty effects and ten trails. The
// yardstick is std::sort with the same comparator over a copy of the same entries in the order they were
// added, so gathering reads as a number of bare sorts; it should stay within 3 and under 0.1 ms.
#include "VisualScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using vek::bench::Scene;

void GatherWorld(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.visualizer->GatherWorld();
        benchmark::DoNotOptimize(scene.visualizer->GetDrawList().data());
    }
    state.counters["entries"] = double(scene.visualizer->GetDrawList().size());
}
BENCHMARK(GatherWorld)->Unit(benchmark::kMicrosecond);

// The yardstick: the same entries, back in the order they were added, sorted alone.
void SortTheSameEntries(benchmark::State& state)
{
    Scene scene;
    std::vector<vek::DrawEntry> added = scene.visualizer->GetDrawList();
    std::sort(added.begin(), added.end(),
              [](const vek::DrawEntry& a, const vek::DrawEntry& b) { return a.sequence < b.sequence; });
    std::vector<vek::DrawEntry> list;
    list.reserve(added.size());
    for (auto _ : state) {
        list.assign(added.begin(), added.end());
        std::sort(list.begin(), list.end(), vek::DrawsBefore);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["entries"] = double(list.size());
}
BENCHMARK(SortTheSameEntries)->Unit(benchmark::kMicrosecond);

} // namespace
