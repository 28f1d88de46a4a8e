#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "game/world/generator/SpawnEntity.h"

#include <memory>
#include <vector>

namespace vek {

class Entity;
class GameObject;
class Random;
class Simulator;
class TileMap;
class World;
struct GeneratorDefinition;
struct MissionSpawnRequests;

// Brings one generated ship into the battle, for the entity simulator. The ship docks with its exit tile at
// the docking edge: the player's ship from the left, its exit tile at world tile (0, 0); any other at its
// right, its exit tile at (1, 0). It lies at its docked place; its current place is the away place until
// the docking is done. The away place lies at least 1000 pixels beyond the camera's view. Its spawn records
// and door tiles move with it, its ladder tiles become Ladder entities, the map joins the world and gets its
// nodes, the entity generator places what the mission asks for, and then the records spawn: markers fill
// the player start and crew positions, shops take their index, spawn points raise the highest spawn
// priority, doors take their level flags. Main thread only.
class ShipSetup
{
public:
    // Pixels between the camera's view and a ship that waits to dock.
    static constexpr float kAwayBeyondView = 1000.0f;

    // Every draw goes to the generator.
    ShipSetup(Simulator& owner, World& world, const GeneratorDefinition& generator,
              const MissionSpawnRequests& requests, Random& random);

    TileMap* Run(std::unique_ptr<TileMap> map, std::vector<SpawnEntity> spawns, bool playerShip,
                 float dockingTime);

private:
    void Dock(TileMap& map, const std::vector<SpawnEntity>& spawns, bool playerShip, float dockingTime) const;
    static void Shift(TileMap& map, std::vector<SpawnEntity>& spawns, fpVector2 offset);
    void AddLadders(TileMap& map);
    void SpawnRecords(TileMap& map, const std::vector<SpawnEntity>& spawns);
    // True for a marker the ship keeps rather than an entity.
    static bool ReadMarker(TileMap& map, const SpawnEntity& spawn);
    void SpawnShape(TileMap& map, const SpawnEntity& spawn);
    void SpawnObject(TileMap& map, const SpawnEntity& spawn);
    static void ApplyLevelFlags(TileMap& map, const SpawnEntity& spawn, GameObject& object);
    // Traps join the ship's value list, spawn points their room's list A.
    static void ListJoined(TileMap& map, const SpawnEntity& spawn, const GameObject& object);
    // At the position, aboard the map, in the world at once.
    Entity& Add(std::unique_ptr<Entity> entity, const TileMap& map, fpVector2 position, iVector2 spawnTile);

    Simulator& m_owner;
    World& m_world;
    const GeneratorDefinition& m_generator;
    const MissionSpawnRequests& m_requests;
    Random& m_random;
};

} // namespace vek
