// The walk graph of the battle: classifying a ship's nodes and rebuilding the edges of every ship, on the
// 85 x 43 deck ship and on the sample encounter's ship docked to a player ship, beside the tests' plain
// graph builder over the same layers. Aim at twice the plain builder or less, and under 1 ms for a whole
// rebuild.
#include "../tests/support/GridTileMap.h"
#include "../tests/support/TestGraph.h"
#include "BenchBattle.h"
#include "DeckShip.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/world/levels/Tileset.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileMap.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const vek::GeneratorDefinition& ShipGenerator()
{
    static const vek::GeneratorDefinition generator("ship", "", "", "", true);
    return generator;
}

// The deck ship alone, as the player's ship.
struct DeckBattle : vek::bench::BenchBattle
{
    DeckBattle()
    {
        ships.push_back(simulator.GetEntitySimulator().SpawnShip(
            vek::test::GridTileMap(vek::bench::DeckShipRows()), {}, ShipGenerator(),
            vek::MissionSpawnRequests(), true, 0.0f));
    }
    std::vector<vek::TileMap*> ships;
};

// The sample encounter's ship, generated, docked to a small player ship.
struct DockedBattle : vek::bench::BenchBattle
{
    DockedBattle()
    {
        world.Tilesets["Tilesets/drifter.xml"] = std::make_shared<vek::Tileset>("Tilesets/drifter.xml");
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        const std::vector<std::string> player = {"##########", "#........#", "#........#", "##########"};
        ships.push_back(entities.SpawnShip(vek::test::GridTileMap(player), {}, ShipGenerator(),
                                           vek::MissionSpawnRequests(), true, 0.0f));
        const auto encounter = vek::EncounterDefinition::GetTable().Find("pirate_raid");
        ships.push_back(entities.SpawnShip(encounter->generator, vek::MissionSpawnRequests(), false, 0.0f));
    }
    std::vector<vek::TileMap*> ships;
};

template <class Battle> void ClassifyAndRebuild(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    Battle battle;
    vek::TileMapSimulator& tiles = battle.simulator.GetTileMapSimulator();
    for (auto _ : state) {
        for (vek::TileMap* ship : battle.ships)
            tiles.BuildNoFlyZones(*ship);
        tiles.RebuildGraphs();
    }
    size_t edges = 0;
    for (vek::TileMap* ship : battle.ships)
        for (const vek::GraphNode& node : ship->GetGraph().GetNodes())
            edges += node.edges.size();
    state.counters["edges"] = double(edges);
}

// The yardstick: the plain builder over the same foreground layers, flights included as the walk graph
// has them.
template <class Battle> void PlainBuilder(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    Battle battle;
    std::vector<vek::Graph> graphs(battle.ships.size());
    for (auto _ : state)
        for (size_t i = 0; i < battle.ships.size(); ++i)
            vek::test::TestGraphBuilder(*battle.ships[i]->GetForegroundLayer(), graphs[i]).Build(true);
}

BENCHMARK_TEMPLATE(ClassifyAndRebuild, DeckBattle)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PlainBuilder, DeckBattle)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(ClassifyAndRebuild, DockedBattle)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PlainBuilder, DockedBattle)->Unit(benchmark::kMicrosecond);

} // namespace
