// The hull of the generated "pirate_raid" ship, built with its decals as the visualizer builds it when the
// ship arrives, beside tracing the outline of the same class grid, which the build does first. Both run in
// one program so that their ratio compares like with like; the aim is 4 or less, and under 5 ms for the
// build, which runs on the main thread.
#include "../tests/support/OutsideMark.h"
#include "VisualScene.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/visual/tiles/HullBuilder.h"
#include "game/world/tilemap/GridOutline.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Ship
{
    Ship() : content(vek::bench::TheContent()), map(random)
    {
        std::vector<vek::SpawnEntity> spawns;
        vek::LevelGenerator(content.tilesets)
            .Generate(map, vek::EncounterDefinition::GetTable().Find("pirate_raid")->generator, spawns,
                      random);
        vek::test::MarkOutside(*map.layers.at(size_t(map.foregroundLayerIndex)));
        if (!map.hull)
            map.hull = vek::HullDefinition::Find("hull_standard");
    }

    vek::bench::Content& content;
    vek::Random random{1};
    vek::TileMap map;
};

Ship& TheShip()
{
    static Ship ship;
    return ship;
}

void BM_BuildHullVisual(benchmark::State& state)
{
    Ship& ship = TheShip();
    vek::HullBuildCache cache;
    vek::HullVisual hull;
    for (auto _ : state) {
        vek::Random random(83);
        if (!vek::BuildHullVisual(ship.map, hull, ship.content.assets, cache, random))
            std::abort();
        benchmark::DoNotOptimize(hull.quads.data());
    }
    state.counters["quads"] = double(hull.quads.size());
    state.counters["decals"] = double(hull.frontDecals.size() + hull.backDecals.size());
}
BENCHMARK(BM_BuildHullVisual)->Unit(benchmark::kMicrosecond);

// The yardstick: the outline of the class grid alone.
void BM_TraceClassGrid(benchmark::State& state)
{
    Ship& ship = TheShip();
    vek::OutlineGrid grid;
    std::vector<vek::fpVector2> relative;
    vek::ClassifyHullCells(*ship.map.GetForegroundLayer(), grid, relative);
    size_t contours = 0;
    for (auto _ : state) {
        std::vector<std::vector<vek::fpVector2>> traced;
        vek::TraceGridOutline(grid, traced);
        contours = traced.size();
        benchmark::DoNotOptimize(traced.data());
    }
    state.counters["contours"] = double(contours);
}
BENCHMARK(BM_TraceClassGrid)->Unit(benchmark::kMicrosecond);

} // namespace
