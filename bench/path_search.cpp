// The path search on an 85 x 43 ship of decks, bulkheads with door gaps and ladders, and on the sample
// encounter's generated ship, each beside Boost's Dijkstra over a copy of the same graph with the same step
// costs.
#include "DeckShip.h"
#include "SampleEncounter.h"

#include "../tests/support/BoardingTile.h"
#include "../tests/support/BoostWalkGraph.h"
#include "../tests/support/TestGraph.h"

#include "game/world/generator/LevelGenerator.h"
#include "game/world/paths/Graph.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathTree.h"
#include "game/world/paths/TilePath.h"
#include "game/world/tilemap/TileMap.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using vek::iVector2;

// Units that stop at locked doors, enemies and the fog; the ship has no flight edges.
constexpr int32_t kWalkerMask = 2 | 8 | 16;

struct Ship
{
    vek::Graph graph;
    vek::PathFinder finder{graph};

    Ship() { vek::test::BuildGraphFromRows(vek::bench::DeckShipRows(), graph, false); }
};

Ship& TheShip()
{
    static Ship ship;
    return ship;
}

// One ship of the sample boarding encounter, its graph by the same builder, searched from where boarders
// enter.
struct GeneratedShip
{
    // Before the map, which draws from the global Random when it is made.
    const vek::bench::SampleEncounter& sample = vek::bench::TheSampleEncounter();
    vek::TileMap map{vek::Random::GetGlobal()};
    vek::PathFinder finder{map.GetGraph()};
    iVector2 entrance;

    GeneratedShip()
    {
        std::vector<vek::SpawnEntity> spawns;
        vek::LevelGenerator(sample.tilesets)
            .Generate(map, sample.encounter->generator, spawns, vek::Random::GetGlobal());
        vek::test::TestGraphBuilder(*map.layers.at(size_t(map.foregroundLayerIndex)), map.GetGraph())
            .Build(false);
        entrance = vek::test::BoardingTile(map);
    }
};

GeneratedShip& TheGeneratedShip()
{
    static GeneratedShip ship;
    return ship;
}

constexpr float kNoLimit = std::numeric_limits<float>::infinity();
const iVector2 kEntrance(1, 20);
const iVector2 kMidShip(42, 23);
const iVector2 kTopLeft(1, 2);
const iVector2 kBottomRight(83, 41);

void FindPath(benchmark::State& state, iVector2 start, iVector2 goal)
{
    Ship& ship = TheShip();
    vek::TilePath path;
    const vek::PathQuery query = vek::test::SearchQuery(start, goal, kWalkerMask);
    for (auto _ : state) {
        ship.finder.FindPath(query, path);
        benchmark::DoNotOptimize(path.totalCost);
    }
    state.counters["steps"] = double(path.steps.size());
}

void BM_FindPathEntranceToMidShip(benchmark::State& state)
{
    FindPath(state, kEntrance, kMidShip);
}
BENCHMARK(BM_FindPathEntranceToMidShip);

void BM_FindPathCornerToCorner(benchmark::State& state)
{
    FindPath(state, kTopLeft, kBottomRight);
}
BENCHMARK(BM_FindPathCornerToCorner);

void Build(benchmark::State& state, vek::PathFinder& finder, iVector2 entrance, float costLimit)
{
    const vek::PathQuery query = vek::test::SearchQuery(entrance, entrance, kWalkerMask, costLimit);
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.Build(query));
    std::vector<iVector2> reached;
    finder.Build(query)->CollectReachableTiles(reached);
    state.counters["nodes"] = double(reached.size());
}

void Build(benchmark::State& state, float costLimit)
{
    Build(state, TheShip().finder, kEntrance, costLimit);
}

void BM_BuildWithoutLimit(benchmark::State& state)
{
    Build(state, kNoLimit);
}
BENCHMARK(BM_BuildWithoutLimit);

void BM_BuildWalkLimit10(benchmark::State& state)
{
    Build(state, 10.0f);
}
BENCHMARK(BM_BuildWalkLimit10);

// The yardstick: the whole tree by Boost's Dijkstra.
void BoostDijkstra(benchmark::State& state, vek::Graph& graph, iVector2 entrance)
{
    vek::test::BoostWalkGraph reference(graph,
                                        vek::test::SearchQuery(entrance, entrance, kWalkerMask, kNoLimit));
    for (auto _ : state)
        benchmark::DoNotOptimize(reference.Distances(entrance).data());
}

void BM_BoostDijkstra(benchmark::State& state)
{
    BoostDijkstra(state, TheShip().graph, kEntrance);
}
BENCHMARK(BM_BoostDijkstra);

void BM_BuildGeneratedShip(benchmark::State& state)
{
    GeneratedShip& ship = TheGeneratedShip();
    Build(state, ship.finder, ship.entrance, kNoLimit);
}
BENCHMARK(BM_BuildGeneratedShip);

void BM_BoostDijkstraGeneratedShip(benchmark::State& state)
{
    GeneratedShip& ship = TheGeneratedShip();
    BoostDijkstra(state, ship.map.GetGraph(), ship.entrance);
}
BENCHMARK(BM_BoostDijkstraGeneratedShip);

} // namespace
