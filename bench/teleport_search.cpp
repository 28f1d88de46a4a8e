// The teleport's two destination searches for one enemy on the sample encounter's generated ship with four
// of the crew: near a random crew member, and far from them around itself. The yardstick, timed in the same
// run, is a bare path tree over the same limits from the same starts, so the ratio is what the scoring of
// the reached tiles costs. A search must fit in one frame: aim under 1 ms each. The crew has seen the
// whole ship, so the fog blocks neither.
#include "BenchBattle.h"
#include "SampleEncounter.h"

#include "game/actions/ActionContext.h"
#include "game/actions/ActionTypes.h"
#include "game/actions/interaction/ActionTeleport.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/entities/Actor.h"
#include "game/world/generator/LevelGenerator.h"
#include "game/world/paths/Graph.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathTree.h"
#include "game/world/tilemap/TileMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kCrew = 4;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct TeleportBattle : vek::bench::BenchBattle
{
    TeleportBattle()
    {
        const vek::bench::SampleEncounter& sample = vek::bench::TheSampleEncounter();
        world.PlayerFaction = "crew";
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        auto generated = std::make_unique<vek::TileMap>(vek::Random::GetGlobal());
        std::vector<vek::SpawnEntity> spawns;
        vek::LevelGenerator(sample.tilesets)
            .Generate(*generated, sample.encounter->generator, spawns, vek::Random::GetGlobal());
        vek::TileMap* map =
            entities.SpawnShip(std::move(generated), std::move(spawns), sample.encounter->generator,
                               vek::MissionSpawnRequests(), false, 0.0f);
        if (!map)
            throw std::runtime_error("the sample encounter made no ship");
        std::vector<vek::iVector2> floors;
        for (const vek::GraphNode& node : map->GetGraph().GetNodes())
            if (vek::NodeKind::IsStanding(node.kindBits))
                floors.push_back(node.worldTile);
        if (floors.size() < size_t(kCrew + 1))
            throw std::runtime_error("too few floor tiles: " + std::to_string(floors.size()));
        // The crew spread along the floor list, the enemy in its middle.
        const size_t stride = floors.size() / size_t(kCrew + 1);
        for (int i = 0; i <= kCrew; ++i) {
            const vek::iVector2 tile = floors[size_t(i) * stride + stride / 2];
            const bool enemy = i == kCrew / 2;
            vek::Actor* actor = entities.SpawnActor(
                enemy ? "pirate_grunt" : "crew_gunner",
                vek::fpVector2((float(tile.x) + 0.5f) * 120.0f, float(tile.y + 1) * 60.0f), true);
            actor->Active = true;
            if (enemy) {
                enemyId = actor->Id;
            } else {
                crewIds.push_back(actor->Id);
                world.Party.push_back(actor->Id);
            }
        }
        // The crew has seen the whole ship: the fog blocks no search.
        for (vek::GraphNode& node : map->GetGraph().GetNodes())
            node.blockingFlags &= ~vek::kPathBlockFogOfWar;
        session.SetGameState(vek::GameState::Combat);
    }
    // The tree the search builds from that start, without the scoring; how many tiles it reached.
    size_t BareTree(vek::iVector2 start, const vek::ActionTeleport::SearchLimits& limits) const
    {
        vek::PathQuery query;
        query.start = start;
        query.goal = start;
        query.costLimit = limits.cost;
        query.blockingMask = limits.blockingMask;
        query.heightLimit = limits.jumpHeight;
        std::vector<vek::iVector2> tiles;
        world.Paths->Build(query)->CollectReachableTiles(tiles);
        benchmark::DoNotOptimize(tiles.data());
        return tiles.size();
    }
    vek::iVector2 NodeTile(uint32_t id) const
    {
        const vek::Actor& actor = *world.Registry.FindActor(id);
        return actor.Node ? actor.Node->worldTile : actor.GetTilePosition();
    }

    uint32_t enemyId = 0;
    std::vector<uint32_t> crewIds;
};

void BM_TeleportSearchesAgainstABarePathTree(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    vek::RegisterActionTypes();
    TeleportBattle battle;
    vek::Actor& enemy = *battle.world.Registry.FindActor(battle.enemyId);
    battle.simulator.GetActorSimulator().GetKnownTargetsSimulator().RevealAllEnemiesTo(enemy);
    if (!battle.world.Paths)
        throw std::runtime_error("the battle has no path finder");
    vek::ActionTeleport teleport(vek::ActionDefinition::GetTable().Find("teleport"));
    vek::ActionContext context{battle.simulator, battle.world, enemy};
    double nearMs = 0.0;
    double farMs = 0.0;
    double nearWorstMs = 0.0;
    double farWorstMs = 0.0;
    double bareNearMs = 0.0;
    double bareFarMs = 0.0;
    long misses = 0;
    size_t crewIndex = 0;
    size_t nearTiles = 0;
    size_t farTiles = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        misses += teleport.FindDestinationNearEnemy(context) ? 0 : 1;
        const double nearSpent = Milliseconds(Clock::now() - start);
        start = Clock::now();
        misses += teleport.FindDestinationMaxDistance(context) ? 0 : 1;
        const double farSpent = Milliseconds(Clock::now() - start);
        nearMs += nearSpent;
        farMs += farSpent;
        nearWorstMs = std::max(nearWorstMs, nearSpent);
        farWorstMs = std::max(farWorstMs, farSpent);
        // The near search starts at a random crew member: the yardstick takes them in turn.
        const vek::iVector2 crewTile = battle.NodeTile(battle.crewIds[crewIndex++ % battle.crewIds.size()]);
        start = Clock::now();
        nearTiles += battle.BareTree(crewTile, vek::ActionTeleport::kNearEnemyLimits);
        bareNearMs += Milliseconds(Clock::now() - start);
        const vek::iVector2 ownTile = battle.NodeTile(battle.enemyId);
        start = Clock::now();
        farTiles += battle.BareTree(ownTile, vek::ActionTeleport::kMaxDistanceLimits);
        bareFarMs += Milliseconds(Clock::now() - start);
    }
    const double iterations = double(state.iterations());
    state.counters["near_ms"] = nearMs / iterations;
    state.counters["far_ms"] = farMs / iterations;
    state.counters["near_worst_ms"] = nearWorstMs;
    state.counters["far_worst_ms"] = farWorstMs;
    state.counters["bare_near_ms"] = bareNearMs / iterations;
    state.counters["bare_far_ms"] = bareFarMs / iterations;
    state.counters["near_ratio"] = bareNearMs > 0.0 ? nearMs / bareNearMs : 0.0;
    state.counters["far_ratio"] = bareFarMs > 0.0 ? farMs / bareFarMs : 0.0;
    // The mean call against the aim; the worst calls are shown beside it, as a loaded machine spikes them.
    state.counters["within_1ms"] = nearMs / iterations < 1.0 && farMs / iterations < 1.0 ? 1.0 : 0.0;
    state.counters["failed_searches"] = double(misses);
    // The candidates each search scores.
    state.counters["near_tiles"] = double(nearTiles) / iterations;
    state.counters["far_tiles"] = double(farTiles) / iterations;
}
BENCHMARK(BM_TeleportSearchesAgainstABarePathTree)->Unit(benchmark::kMillisecond);

} // namespace
