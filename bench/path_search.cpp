// The path search on an 85 x 43 ship of decks, bulkheads with door gaps and ladders, and on the sample
// encounter's generated ship, each beside Boost's Dijkstra over a copy of the same graph with the same step
// costs.
#include "SampleEncounter.h"

#include "../tests/support/BoardingTile.h"
#include "../tests/support/BoostWalkGraph.h"
#include "../tests/support/TestGraph.h"

#include "game/world/paths/Graph.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathTree.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/paths/TilePath.h"
#include "game/world/generator/LevelGenerator.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using vek::iVector2;

constexpr int kWidth = 85;
constexpr int kHeight = 43;
// Units that stop at locked doors, enemies and the fog; the ship has no flight edges.
constexpr int32_t kWalkerMask = 2 | 8 | 16;

// Fourteen decks of two rows over a floor every third row; bulkheads every twelve columns leave the lower
// row open (some as doors); three ladders join each deck to the one below.
std::vector<std::string> ShipRows()
{
    std::vector<std::string> rows(kHeight, std::string(kWidth, '.'));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            char& cell = rows[size_t(y)][size_t(x)];
            if (x == 0 || x == kWidth - 1 || y == 0 || y == kHeight - 1)
                cell = '#';
            else if (y % 3 == 0)
                cell = '_';
            else if (x % 12 == 0)
                cell = y % 3 == 1 ? '#' : (x % 24 == 0 ? 'D' : '.');
        }
    }
    for (int floor = 3; floor < kHeight - 1; floor += 3) {
        for (int ladder = 0; ladder < 3; ++ladder) {
            int x = 1 + (floor * 7 + ladder * 29) % (kWidth - 2);
            if (x % 12 == 0)
                ++x;
            rows[size_t(floor)][size_t(x)] = 'H';
            rows[size_t(floor + 1)][size_t(x)] = 'H';
        }
    }
    return rows;
}

struct Ship
{
    vek::Graph graph;
    vek::PathFinder finder{graph};

    Ship() { vek::test::BuildGraphFromRows(ShipRows(), graph, false); }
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
