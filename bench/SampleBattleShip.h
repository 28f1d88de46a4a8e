#pragma once

#include "BenchBattle.h"
#include "SampleEncounter.h"

#include "game/battle/ships/NodeKind.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/world/generator/LevelGenerator.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileMap.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace vek::bench {

// The sample encounter's ship spawned into the battle by the ship setup, without its own population, with
// the walk graph the battle builds for it.
inline TileMap& SpawnSampleShip(BenchBattle& battle)
{
    const SampleEncounter& sample = TheSampleEncounter();
    auto generated = std::make_unique<TileMap>(Random::GetGlobal());
    std::vector<SpawnEntity> spawns;
    LevelGenerator(sample.tilesets)
        .Generate(*generated, sample.encounter->generator, spawns, Random::GetGlobal());
    TileMap* map = battle.simulator.GetEntitySimulator().SpawnShip(
        std::move(generated), {}, sample.encounter->generator, MissionSpawnRequests(), false, 0.0f);
    if (!map)
        throw std::runtime_error("the sample encounter made no ship");
    return *map;
}

// The world tiles one can stand on, row by row.
inline std::vector<iVector2> StandingTiles(TileMap& map)
{
    std::vector<iVector2> tiles;
    for (const GraphNode& node : map.GetGraph().GetNodes())
        if (NodeKind::IsStanding(node.kindBits))
            tiles.push_back(node.worldTile);
    return tiles;
}

// The middle of the tile, where an actor spawned on it finds its node.
inline fpVector2 MiddleOf(iVector2 tile)
{
    return {(float(tile.x) + 0.5f) * 120.0f, (float(tile.y) + 0.5f) * 60.0f};
}

} // namespace vek::bench
