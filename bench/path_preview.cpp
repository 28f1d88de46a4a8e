// The walk preview of a crew member on the 85 x 43 deck ship of the path search, with 20 doors and covers
// near it, beside a bare build of the same search tree. Aim at three times the bare build or less, and
// under 0.3 ms.
#include "../tests/support/GridTileMap.h"
#include "BenchBattle.h"
#include "DeckShip.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathTree.h"
#include "game/world/tilemap/TileMap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using vek::iVector2;

const iVector2 kStart(20, 20);
constexpr int32_t kObjects = 20;

// The deck ship as the player's ship, a crew member with 4 units of walk and 8 of run, and doors and
// covers on the floors around it.
struct PreviewBattle : vek::bench::BenchBattle
{
    PreviewBattle()
    {
        static const vek::GeneratorDefinition generator("ship", "", "", "", true);
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        map = entities.SpawnShip(vek::test::GridTileMap(vek::bench::DeckShipRows()), {}, generator,
                                 vek::MissionSpawnRequests(), true, 0.0f);
        world.PlayerFaction = "crew";
        int32_t placed = 0;
        for (const vek::GraphNode& node : map->GetGraph().GetNodes()) {
            const iVector2 d = node.worldTile - kStart;
            if (placed == kObjects || !vek::NodeKind::IsStanding(node.kindBits) || d.x % 3 != 0 ||
                std::abs(d.x) > 15 || std::abs(d.y) > 6 || node.worldTile == kStart)
                continue;
            const vek::fpVector2 at((float(node.worldTile.x) + 0.5f) * 120.0f,
                                    float(node.worldTile.y + 1) * 60.0f);
            entities.SpawnGameObject(placed % 2 == 0 ? "door" : "cargo_crate", at, true);
            ++placed;
        }
        actor = entities.SpawnActor("ava", {(float(kStart.x) + 0.5f) * 120.0f, float(kStart.y + 1) * 60.0f},
                                    true);
        actor->WalkDistanceLeft = 4.0f;
        actor->ActionsLeft = 1;
        objects = placed;
    }
    vek::TileMap* map = nullptr;
    vek::Actor* actor = nullptr;
    int32_t objects = 0;
};

void BM_RebuildPathPreview(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    PreviewBattle battle;
    vek::MovementSimulator& movement = battle.simulator.GetActorSimulator().GetMovementSimulator();
    for (auto _ : state) {
        movement.InvalidatePaths();
        movement.RebuildPathPreview(*battle.actor);
        benchmark::DoNotOptimize(battle.world.PreviewEntries.data());
    }
    state.counters["entries"] = double(battle.world.PreviewEntries.size());
    state.counters["objects"] = double(battle.objects);
}
BENCHMARK(BM_RebuildPathPreview)->Unit(benchmark::kMicrosecond);

// The yardstick: the search tree alone, for the same query.
void BM_BareTreeBuild(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    PreviewBattle battle;
    vek::MovementSimulator& movement = battle.simulator.GetActorSimulator().GetMovementSimulator();
    movement.RebuildPathPreview(*battle.actor);
    const vek::PathQuery query = battle.world.WalkTree->GetQuery();
    for (auto _ : state)
        benchmark::DoNotOptimize(battle.world.Paths->Build(query));
}
BENCHMARK(BM_BareTreeBuild)->Unit(benchmark::kMicrosecond);

} // namespace
