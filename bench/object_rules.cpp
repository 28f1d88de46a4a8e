// The per-frame object rules on the 85 x 43 deck ship with 40 pop-up covers, 20 doors and 12 walking actors,
// beside the 40 box queries of the covers alone. Aim at 1.5 times the queries or less, and under 0.2 ms a
// frame.
#include "../tests/support/GridTileMap.h"
#include "BenchBattle.h"
#include "DeckShip.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using vek::iVector2;

// Times the game object simulator's Update on a populated ship, then the physics queries round the
// covers by themselves. Both benchmarks build the same RulesBattle, which spreads covers, doors
// and walking actors over the tiles where an actor can stand. It keeps pointers to the covers so
// that the second benchmark can query round exactly those. The battle content has to be loaded
// before a RulesBattle is constructed.
constexpr int32_t kCovers = 40;
constexpr int32_t kDoors = 20;
constexpr int32_t kWalkers = 12;
constexpr uint32_t kAllKinds = 0xFFFFFFFFu;

// Gives the middle of the tile's edge towards the next row, with tiles of 120 x 60 units: tile (3,
// 5) gives (420, 360).
vek::fpVector2 StandingPoint(iVector2 tile)
{
    return {(float(tile.x) + 0.5f) * 120.0f, float(tile.y + 1) * 60.0f};
}

struct RulesBattle : vek::bench::BenchBattle
{
    RulesBattle()
    {
        static const vek::GeneratorDefinition generator("ship", "", "", "", true);
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        map = entities.SpawnShip(vek::test::GridTileMap(vek::bench::DeckShipRows()), {}, generator,
                                 vek::MissionSpawnRequests(), true, 0.0f);
        world.PlayerFaction = "crew";
        std::vector<iVector2> standing;
        for (const vek::GraphNode& node : map->GetGraph().GetNodes())
            if (vek::NodeKind::IsStanding(node.kindBits))
                standing.push_back(node.worldTile);
        // One running index serves all three loops, so no two things share a node. With 720 nodes
        // the stride is 10: covers take 0 to 390, doors 400 to 590, walkers 600 to 710. It takes
        // at least 72 nodes; with fewer the stride is 0 and everything lands on the first.
        const size_t stride = standing.size() / size_t(kCovers + kDoors + kWalkers);
        size_t next = 0;
        for (int32_t i = 0; i < kCovers; ++i, next += stride)
            covers.push_back(entities.SpawnGameObject("popup_cover", StandingPoint(standing[next]), true));
        for (int32_t i = 0; i < kDoors; ++i, next += stride)
            entities.SpawnGameObject("door", StandingPoint(standing[next]), true);
        vek::MovementSimulator& movement = simulator.GetActorSimulator().GetMovementSimulator();
        for (int32_t i = 0; i < kWalkers; ++i, next += stride) {
            vek::Actor* actor = entities.SpawnActor("ava", StandingPoint(standing[next]), true);
            // Distance left and a path to the tile three columns on put the actor in the middle of
            // a walk: from (10, 5) it heads for (13, 5).
            actor->WalkDistanceLeft = 4.0f;
            const iVector2 tile = standing[next];
            movement.FindPathTo(*actor, {tile.x + 3, tile.y}, 0, actor->WalkPath);
        }
    }
    vek::TileMap* map = nullptr;
    std::vector<vek::GameObject*> covers;
};

void BM_ObjectRulesFrame(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    RulesBattle battle;
    vek::GameObjectSimulator& objects = battle.simulator.GetGameObjectSimulator();
    const vek::UpdateInfo frame{1.0f / 60.0f, 0.0, false};
    // Only the object simulator is stepped, so the time excludes the actors' own update.
    for (auto _ : state)
        objects.Update(frame);
    state.counters["objects"] = double(battle.world.Registry.GameObjects.Size());
}
BENCHMARK(BM_ObjectRulesFrame)->Unit(benchmark::kMicrosecond);

// The yardstick: the covers' surroundings queried from the physics world alone.
void BM_CoverQueriesAlone(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    RulesBattle battle;
    std::vector<vek::Entity*> found;
    for (auto _ : state) {
        for (const vek::GameObject* cover : battle.covers) {
            const vek::PhysicsBody& body = cover->Body;
            const vek::fpVector2 corner = body.GetPosition() + body.BoxOrigin;
            found.clear();
            // The box grows by one tile on each side. A 120 x 120 box with its corner at (1200,
            // 600) is queried from (1080, 540) with size 360 x 240.
            battle.world.Physics.GetObjectsInRect(
                {corner.x - 120.0f, corner.y - 60.0f, body.BoxSize.x + 240.0f, body.BoxSize.y + 120.0f},
                kAllKinds, found);
            benchmark::DoNotOptimize(found.data());
        }
    }
}
BENCHMARK(BM_CoverQueriesAlone)->Unit(benchmark::kMicrosecond);

} // namespace
