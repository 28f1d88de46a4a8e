#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/math/iVector2Hash.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/world/generator/OccupancyMap.h"
#include "game/world/generator/SpawnEntity.h"
#include "game/world/paths/PathTree.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class Random;
class TileMap;
class World;

// Decides which collected entities of a generated ship spawn and adds the ones the encounter asks for:
// pickups, the mission's forced spawns, and enemies bought per room with a budget of spawn cost. One
// object is one run over one ship; it runs on the thread that builds the ship, searching with a path
// finder of its own, and draws from the generator it is given. Tiles are world tiles.
class EntityGenerator
{
public:
    // The nearest reached tile of a room, from the exit.
    struct EntryTile
    {
        iVector2 tile{-1000000, -1000000};
        float distance = std::numeric_limits<float>::max();

        bool IsSet() const { return distance != std::numeric_limits<float>::max(); }
    };

    // A standing tile reached from the exit, with its path cost.
    struct CandidateTile
    {
        iVector2 tile;
        float distance = 0.0f;
    };

    // One entity to place.
    struct SpawnRequest
    {
        std::string name; // an actor or game-object definition
        int32_t a = 0;
        int32_t b = -1;
        float minDepth = 0.0f; // of the farthest candidate's distance
        bool pickup = false;
    };

    // What Setup measures; per-room vectors are indexed by room.
    struct Layout
    {
        float totalOpenCells = 0.0f; // of rooms with candidates
        float totalCandidates = 0.0f;
        int32_t totalCapacity = 0;
        float largestAverage = 0.0f;
        float largestCount = 0.0f;
        // Of the farthest candidate of the last room that has candidates.
        float lastFarthest = 0.0f;
        std::vector<EntryTile> entryTiles;
        // By average distance, farthest first.
        std::vector<int32_t> roomOrder;
        // Nearest first.
        std::vector<std::vector<CandidateTile>> candidates;
        std::vector<int32_t> pickupsPlaced;
        std::vector<int32_t> remainingCapacity;
        std::vector<int32_t> capacity;
        std::vector<float> budget;
        std::shared_ptr<PathTree> tree;
        std::unordered_map<iVector2, PathTreeEntry> reached;
    };

    // The whole run, with the enemy multiplier of the world's difficulty (1 when it has none). The map's
    // graph must be built and its exit tile set.
    static void Generate(World& world, TileMap& map, const GeneratorDefinition& definition,
                         const MissionSpawnRequests& requests, std::vector<SpawnEntity>& spawns,
                         Random& random);

    // Map, records and generator must outlive the run.
    EntityGenerator(TileMap& map, const GeneratorDefinition& definition, const MissionSpawnRequests& requests,
                    std::vector<SpawnEntity>& spawns, float enemySpawnMultiplier, Random& random);
    EntityGenerator(const EntityGenerator&) = delete;
    EntityGenerator& operator=(const EntityGenerator&) = delete;

    // Every step in order; stops after Setup when no room has a candidate or no path leaves the exit.
    void Generate();

    // Measures the rooms from the exit; false (logged) when the exit tile has no graph node.
    bool Setup();
    const Layout& GetLayout() const { return m_layout; }

    // Disables the records that fly where they must not, block a door or hang unattached.
    void RemoveUnfit();
    // Thins each spawn group by its entry of the definition's spawn rates: per room, then over the ship.
    void ApplySpawnRates();
    // Cover and loot records take their tiles.
    void RegisterOccupants();
    // False when the pickup's game object is unknown, which ends the run.
    bool PlacePickups();
    void PlaceForcedSpawns();
    void PlaceEnemies(const GeneratorDefinition::Spawn& spawn);
    void PlaceBonusEnemies(const GeneratorDefinition::Spawn& spawn);
    void FaceEntrance();

    // Each request in turn into the first room that accepts it; pass 1 keeps out of rooms forbidding
    // objectives. A request that fits nowhere is dropped.
    void PlaceRequests(const std::vector<SpawnRequest>& requests, int pass);
    // Claims unclaimed records of that definition for the request; how many it claimed.
    int32_t ClaimPreplaced(const std::string& name, int32_t count, int32_t a, int32_t b);
    // At most one new record on an untried candidate of the room's working list; ground tiles are used up.
    bool PlaceInRoom(int32_t room, const std::string& name, float minDepth, int32_t a, int32_t b);
    bool FitsAt(const SpawnDescriptor& descriptor, iVector2 tile) const;
    bool FitsOnGround(const SpawnDescriptor& descriptor, iVector2 tile);

    // Whether an object at that map position and rotation (radians) leans on a solid cell.
    static bool IsAttached(const TileMap& map, fpVector2 position, float rotation);
    // Keeps at most `maximum` (negative: no limit) of a rate's share of the enabled records (indices into
    // spawns); strategy 1 keeps them far apart.
    static void ApplySpawnRate(std::vector<SpawnEntity>& spawns, std::vector<int32_t> list, int32_t maximum,
                               int32_t strategy, float rate, Random& random);

private:
    void MeasureRooms();
    void ResetWorkingCandidates() { m_working = m_layout.candidates; }
    // The spawn's budget per room: its base and the ship's size, shared by open cells.
    void ShareBudget(const GeneratorDefinition::Spawn& spawn);
    // Names placed in order until one fails; how many were placed.
    size_t PlaceNames(int32_t room, const std::vector<const_string_ref>& names);
    // The room order for one missing unit of the minimum pass.
    std::vector<int32_t> RoomsForMinimum(int32_t units, float cost);
    bool IsRoom(int32_t room) const { return room >= 0 && size_t(room) < m_layout.candidates.size(); }

    TileMap& m_map;
    const GeneratorDefinition& m_definition;
    const MissionSpawnRequests& m_requests;
    std::vector<SpawnEntity>& m_spawns;
    float m_enemySpawnMultiplier;
    Random& m_random;
    Layout m_layout;
    OccupancyMap m_occupancy;
    // The candidates a placement call may still use, per room.
    std::vector<std::vector<CandidateTile>> m_working;
    // FitsOnGround's scratch list.
    std::vector<int32_t> m_occupants;
    std::vector<int32_t> m_entryCounts;
};

} // namespace vek
