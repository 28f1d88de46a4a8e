/*
 * Fills a generated map with pickups, mission spawns and enemies, and thins out the records
 * already in the spawn list. Setup builds a path tree from the exit tile and gathers distances,
 * candidate tiles and capacities in m_layout, which the later steps read and use up. Unfit and
 * surplus records are disabled before the remaining cover and loot mark their tiles, so that
 * dropped records block nothing. Pickups come next, then forced spawns, then enemies, each finding
 * the tiles that earlier steps left. Records are disabled rather than erased, because other tables
 * refer to them by index.
 */
#include "game/world/generator/EntityGenerator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/items/PickupDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/session/game/GameSession.h"
#include "game/world/entities/Entity.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/World.h"
#include "game/world/tilemap/WorldUnits.h"
#include "game/world/generator/ForwardShuffle.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vek {
namespace {

constexpr float kSetupCostLimit = 10000000.0f;
constexpr int32_t kSetupBlockingMask = 0x84;
constexpr int32_t kSetupHeightLimit = 2;

// A cell without a tile at a and a solid cell at b; tiles of pixel positions.
bool LeansOn(const TileMap& map, fpVector2 a, fpVector2 b)
{
    const auto word = [&](fpVector2 at) {
        return map.GetCellWord({FloorToTile(at.x / kTileWidth), FloorToTile(at.y / kTileHeight)});
    };
    return (word(a) & TileCell::kTileIndexMask) == 0 && (word(b) & TileCell::kSolid) != 0;
}

// The actor table is asked first, so an actor wins over an object of the same name. The result is
// null when neither table has it, and the plain pointer does not share ownership.
const GameObjectDefinition* FindSpawnable(const std::string& name)
{
    if (const auto actor = ActorDefinition::GetTable().Find(name))
        return actor.get();
    return GameObjectDefinition::GetTable().Find(name).get();
}

float Distance(fpVector2 a, fpVector2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

void EntityGenerator::Generate(World& world, TileMap& map, const GeneratorDefinition& definition,
                               const MissionSpawnRequests& requests, std::vector<SpawnEntity>& spawns,
                               Random& random)
{
    const auto difficulty = world.GetSession().GetDifficulty();
    // Without a difficulty the enemy budget is left unscaled.
    EntityGenerator(map, definition, requests, spawns,
                    difficulty ? difficulty->GetEnemySpawnMultiplier() : 1.0f, random)
        .Generate();
}

EntityGenerator::EntityGenerator(TileMap& map, const GeneratorDefinition& definition,
                                 const MissionSpawnRequests& requests, std::vector<SpawnEntity>& spawns,
                                 float enemySpawnMultiplier, Random& random)
    : m_map(map), m_definition(definition), m_requests(requests), m_spawns(spawns),
      m_enemySpawnMultiplier(enemySpawnMultiplier), m_random(random)
{
}

void EntityGenerator::Generate()
{
    // Later steps divide by totalOpenCells, so a map with no open cells in its usable rooms stops
    // here.
    if (!Setup() || m_layout.totalCandidates == 0.0f || m_layout.totalOpenCells == 0.0f)
        return;
    RemoveUnfit();
    ApplySpawnRates();
    // Must follow the two thinning steps, as it skips disabled records; earlier, it would reserve
    // tiles for records that are then dropped.
    RegisterOccupants();
    if (!PlacePickups())
        return;
    PlaceForcedSpawns();
    if (!m_definition.enemySpawn.list.GetEntries().empty())
        PlaceEnemies(m_definition.enemySpawn);
    if (!m_definition.bonusSpawn.list.GetEntries().empty())
        PlaceBonusEnemies(m_definition.bonusSpawn);
    if (m_definition.directActorsTowardEntrance)
        FaceEntrance();
}

// Measures the ship from its exit tile. Returns false, after logging a warning, when no tree can
// be built from there; the rooms are then left unmeasured and Generate stops.
bool EntityGenerator::Setup()
{
    const size_t roomCount = m_map.rooms.size();
    m_layout = Layout();
    m_layout.entryTiles.resize(roomCount);
    m_layout.candidates.resize(roomCount);
    m_layout.pickupsPlaced.assign(roomCount, 0);
    m_layout.budget.assign(roomCount, 0.0f);

    PathQuery query;
    query.start = m_map.exitTile;
    query.goal = iVector2(0, 0);
    query.costLimit = kSetupCostLimit;
    query.blockingMask = kSetupBlockingMask;
    query.heightLimit = kSetupHeightLimit;
    m_layout.tree = PathFinder(m_map.GetGraph()).Build(query);
    if (!m_layout.tree) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "Ship " + m_definition.name + ": the exit tile (" + std::to_string(m_map.exitTile.x) +
                            ", " + std::to_string(m_map.exitTile.y) +
                            ") has no graph node; no entities are generated");
        return false;
    }

    std::vector<PathTreeEntry> entries;
    m_layout.tree->CollectReachableNodes(entries);
    for (const PathTreeEntry& entry : entries) {
        const GraphNode& node = *entry.node;
        // Nodes outside a room are recorded here too; only the room data below leaves them out.
        m_layout.reached[node.worldTile] = entry;
        if (!IsRoom(node.roomIndex))
            continue;
        EntryTile& entryTile = m_layout.entryTiles[size_t(node.roomIndex)];
        // The room's entry tile is its reached tile with the lowest path cost from the exit. Of
        // tiles costing 12, 9 and 15, the one costing 9 stays.
        if (!entryTile.IsSet() || entry.cost < entryTile.distance)
            entryTile = {node.worldTile, entry.cost};
        // Only tiles one can stand on become candidates, and door tiles are left out so that
        // doorways stay clear.
        if ((node.kindBits & kGraphNodeStandingMask) != 0 && !m_map.doorTiles.contains(node.worldTile))
            m_layout.candidates[size_t(node.roomIndex)].push_back({node.worldTile, entry.cost});
    }
    MeasureRooms();
    return true;
}

void EntityGenerator::MeasureRooms()
{
    Layout& layout = m_layout;
    for (size_t room = 0; room < m_map.rooms.size(); ++room) {
        // Added before the test for candidates, so roomOrder names every room, also those that add
        // nothing to the totals.
        layout.roomOrder.push_back(int32_t(room));
        std::vector<CandidateTile>& candidates = layout.candidates[room];
        if (candidates.empty())
            continue;
        // Nearest first; lastFarthest below relies on this order to read the greatest distance
        // from the back.
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const CandidateTile& a, const CandidateTile& b) { return a.distance < b.distance; });
        float sum = 0.0f;
        for (const CandidateTile& candidate : candidates)
            sum += candidate.distance;
        RoomInfo& info = m_map.rooms[room];
        info.candidateCount = int32_t(candidates.size());
        info.averageDistance = sum / float(candidates.size());
        // Overwritten by each room with candidates, so the last such room by index decides it; it
        // is not a maximum over the map.
        layout.lastFarthest = candidates.back().distance;
        layout.largestAverage = std::max(layout.largestAverage, info.averageDistance);
        layout.largestCount = std::max(layout.largestCount, float(info.candidateCount));
        layout.totalOpenCells += float(info.openCellCount);
        layout.totalCandidates += float(info.candidateCount);
    }
    // If the candidates all lie at distance 0 the largest average would be 0; after these two
    // steps neither value is.
    if (layout.largestAverage == 0.0f)
        layout.largestAverage = 1.0f;
    if (layout.largestCount == 0.0f)
        layout.largestCount = 1.0f;

    for (const RoomInfo& info : m_map.rooms) {
        // A capacity of 0 or more in the room data is used as it is, so 0 closes the room. A
        // negative one is worked out from the open cells: 900 cells give 9 * log10(10) = 9, 100
        // cells give 2.7, cut to 2, and a tiny room gets at least 1.
        const int32_t capacity =
            info.capacity >= 0
                ? info.capacity
                : int32_t(std::max(9.0f * std::log10(float(info.openCellCount) / 100.0f + 1.0f), 1.0f));
        layout.capacity.push_back(capacity);
        layout.totalCapacity += capacity;
    }
    layout.remainingCapacity = layout.capacity;
    // Rooms with the greatest average distance from the exit come first; equal ones keep their
    // index order.
    std::stable_sort(layout.roomOrder.begin(), layout.roomOrder.end(), [&](int32_t a, int32_t b) {
        return m_map.rooms[size_t(a)].averageDistance > m_map.rooms[size_t(b)].averageDistance;
    });
}

// Runs up to three tests on a record, each only if its flag asks for it and the record is still
// enabled. A record without an entity skips the last one, which needs the entity's rotation.
void EntityGenerator::RemoveUnfit()
{
    for (SpawnEntity& spawn : m_spawns) {
        if (spawn.disabled)
            continue;
        const SpawnDescriptor& descriptor = spawn.descriptor;
        if (descriptor.removeFlying) {
            // A tile without a graph node counts as one that nothing can stand on.
            const GraphNode* node = m_map.GetCellAt(descriptor.tile);
            spawn.disabled = !node || (node->kindBits & kGraphNodeStandingMask) == 0;
        }
        if (!spawn.disabled && descriptor.removeBlocked)
            spawn.disabled = m_map.doorTiles.contains(descriptor.tile);
        if (!spawn.disabled && descriptor.removeUnattached && spawn.pEntity)
            spawn.disabled = !IsAttached(m_map, spawn.Position(), spawn.pEntity->rotation);
    }
}

// Tells whether something solid backs an object on the side its rotation points it to. The angle
// is brought into one full turn and sorted into quarters centred on 0, 90, 180 and 270 degrees,
// which look below, left, above and right. A rotation of -1.57 becomes 4.71, which lies between
// 3.93 and 5.50, so the right side is tested.
bool EntityGenerator::IsAttached(const TileMap& map, fpVector2 position, float rotation)
{
    constexpr float kTwoPi = 6.2831855f;
    float angle = std::fmod(rotation, kTwoPi);
    // fmod keeps the sign of its first argument, so negative rotations need this turn added.
    if (angle < 0.0f)
        angle += kTwoPi;
    const float x = position.x;
    const float y = position.y;
    if (angle < 0.7853982f || angle > 5.4977875f)
        return LeansOn(map, {x, y + 30.0f}, {x, y + 90.0f});
    // On a side wall two points, 30 pixels above and below the position, must both lean on it, so
    // a wall that backs only one of them is not enough.
    if (angle < 2.3561945f)
        return LeansOn(map, {x, y - 30.0f}, {x - 120.0f, y - 30.0f}) &&
               LeansOn(map, {x, y + 30.0f}, {x - 120.0f, y + 30.0f});
    if (angle < 3.926991f)
        return LeansOn(map, {x, y - 30.0f}, {x, y - 90.0f});
    return LeansOn(map, {x, y - 30.0f}, {x + 120.0f, y - 30.0f}) &&
           LeansOn(map, {x, y + 30.0f}, {x + 120.0f, y + 30.0f});
}

void EntityGenerator::ApplySpawnRates()
{
    // Ordered by group name, then room, so that one seed thins the same records in every build.
    std::map<std::string, std::map<int32_t, std::vector<int32_t>>> byGroupAndRoom;
    std::map<std::string, std::vector<int32_t>> byGroup;
    for (size_t i = 0; i < m_spawns.size(); ++i) {
        const SpawnEntity& spawn = m_spawns[i];
        // Forced records and those without a group are left out of both tables, so they are
        // neither thinned nor counted toward a maximum.
        if (spawn.disabled || spawn.descriptor.spawnGroup.empty() || spawn.descriptor.forceSpawn)
            continue;
        byGroupAndRoom[spawn.descriptor.spawnGroup][spawn.room].push_back(int32_t(i));
        byGroup[spawn.descriptor.spawnGroup].push_back(int32_t(i));
    }
    for (const auto& [group, rooms] : byGroupAndRoom) {
        const auto rate = m_definition.spawnRates.find(const_string_ref(group));
        if (rate == m_definition.spawnRates.end())
            continue;
        // The rooms are thinned first, then the group as a whole. The second call gets the full
        // group list, but ApplySpawnRate drops disabled records at its start, so it counts only
        // those that survived their room.
        for (const auto& [room, list] : rooms)
            ApplySpawnRate(m_spawns, list, rate->second.roomMaxCount, 0, rate->second.roomRate, m_random);
        ApplySpawnRate(m_spawns, byGroup[group], rate->second.globalMaxCount, rate->second.strategy, 1.0f,
                       m_random);
    }
}

// Keeps a share of the listed records, at most maximum, and disables the rest. The list is taken
// by value because it is shuffled and shortened here.
void EntityGenerator::ApplySpawnRate(std::vector<SpawnEntity>& spawns, std::vector<int32_t> list,
                                     int32_t maximum, int32_t strategy, float rate, Random& random)
{
    std::erase_if(list, [&](int32_t i) { return spawns[size_t(i)].disabled; });
    const int32_t count = int32_t(list.size());
    const float share = float(count) * rate;
    int32_t kept = int32_t(std::floor(share));
    // The fraction becomes a chance: 5 records at a rate of 0.5 make 2.5, so 2 are kept and a
    // third one half of the time.
    if (random.NextFloat() < share - float(kept))
        ++kept;
    // A negative maximum means no cap. With 3 to keep, a maximum of 2 gives 2 and a maximum of -1
    // gives 3.
    const int32_t keep = std::max(maximum < 0 || maximum > kept ? kept : maximum, 0);
    if (keep >= count)
        return;
    // All are switched off first, so the code below only has to switch the chosen ones back on.
    for (const int32_t i : list)
        spawns[size_t(i)].disabled = true;
    if (keep == 0)
        return;
    ShuffleForward(list, random);
    if (strategy != 1) {
        for (int32_t i = 0; i < keep; ++i)
            spawns[size_t(list[size_t(i)])].disabled = false;
        return;
    }
    // Strategy 1 spreads the kept records out. It starts from a random one, then keeps adding the
    // record with the greatest summed distance to those chosen. From positions 0, 10 and 100 with
    // a start at 0, the next is 100. The list cannot run out, as keep is below count here.
    std::vector<int32_t> chosen = {list.back()};
    list.pop_back();
    while (int32_t(chosen.size()) < keep) {
        size_t best = 0;
        // Below any sum, so records that share one position, with a sum of 0, can still be picked.
        float bestSum = -1.0f;
        for (size_t i = 0; i < list.size(); ++i) {
            float sum = 0.0f;
            for (const int32_t c : chosen)
                sum += Distance(spawns[size_t(list[i])].Position(), spawns[size_t(c)].Position());
            if (sum > bestSum) {
                bestSum = sum;
                best = i;
            }
        }
        chosen.push_back(list[best]);
        list.erase(list.begin() + std::ptrdiff_t(best));
    }
    for (const int32_t i : chosen)
        spawns[size_t(i)].disabled = false;
}

// Marks the tiles of the enabled cover and loot records with their index in the spawn list. Other
// kinds are not marked here; PlaceEnemies marks the hand-placed actors itself.
void EntityGenerator::RegisterOccupants()
{
    for (size_t i = 0; i < m_spawns.size(); ++i) {
        const SpawnEntity& spawn = m_spawns[i];
        const GameObjectDefinition* definition = spawn.descriptor.definition;
        if (spawn.disabled || !definition)
            continue;
        switch (definition->specialType) {
        case kSpecialTypeCover:
        case kSpecialTypeCoverSingle:
        case kSpecialTypeCoverPopup:
        case kSpecialTypeLoot:
            m_occupancy.Set(spawn.descriptor.tile, int32_t(i), spawn.descriptor.occupancyLayer);
            break;
        default:
            break;
        }
    }
}

// Having no pickups to place counts as success. False comes back only when some are due but their
// object definition is not found, and Generate then also skips forced spawns and enemies.
bool EntityGenerator::PlacePickups()
{
    if (m_definition.pickups.empty())
        return true;
    const auto pickup = PickupDefinition::GetTable().Find(m_definition.pickups);
    if (!pickup)
        return true;
    const auto minimum = m_requests.pickupMinimums.find(pickup->gameObject);
    const int32_t least = minimum == m_requests.pickupMinimums.end() ? 0 : std::max(minimum->second, 0);
    const float tier = m_definition.lootTier;
    // The amount grows with the candidate tiles. At tier 1 the logarithm is 0, so 200 tiles, a
    // multiplier of 1, densities of 0.01 and 0.02 and a constant of 1.5 give 200 * 0.03 + 1.5 =
    // 7.5: 7 pickups, or 8 half of the time.
    const float amount =
        pickup->amountConstant +
        m_layout.totalCandidates * (m_definition.lootMultiplier *
                                    (pickup->amountDensityConstant + tier * pickup->amountDensityLinear +
                                     pickup->amountDensityLogarithmic * std::log10(tier)));
    // A tier without a logarithm (0 or below) or a wild amount gives no more pickups than tiles.
    int32_t count = 0;
    // A NaN fails this comparison and leaves the count at 0; an infinite amount is cut by the min
    // below before the conversion to an integer.
    if (amount > 0.0f) {
        const float whole = std::floor(std::min(amount, m_layout.totalCandidates));
        count = int32_t(whole);
        const float fraction = amount - whole;
        if (fraction > 0.0f && amount < m_layout.totalCandidates && m_random.NextFloat() < fraction)
            ++count;
    }
    // The mission's minimum is applied last, so it can raise the count above the number of
    // candidate tiles.
    count = std::max(least, count);
    if (count == 0)
        return true;
    const auto object = GameObjectDefinition::GetTable().Find(pickup->gameObject);
    if (!object)
        return false;
    std::vector<SpawnRequest> requests(size_t(count),
                                       {pickup->gameObject.str(), 0, -1, object->spawnMinDepth, true});
    // The requests are all alike, so their order does not matter, but the shuffle draws from
    // m_random and removing it would change what a seed places afterwards.
    ShuffleForward(requests, m_random);
    PlaceRequests(requests, 0);
    return true;
}

void EntityGenerator::PlaceForcedSpawns()
{
    std::vector<SpawnRequest> requests;
    for (const MissionSpawnRequests::Request& request : m_requests.requests) {
        const GameObjectDefinition* definition = FindSpawnable(request.definitionName);
        if (!definition)
            break;
        // Records already on the map count toward the request, and only the shortfall is placed
        // anew: 3 wanted and 1 claimed leaves 2 requests.
        const int32_t claimed = ClaimPreplaced(request.definitionName, request.count, request.a, request.b);
        for (int32_t i = claimed; i < request.count; ++i)
            requests.push_back(
                {request.definitionName, request.a, request.b, definition->spawnMinDepth, false});
    }
    PlaceRequests(requests, 1);
}

// Turns objects toward the tile where their room is entered, or away from it for mode 2. Objects
// outside a room, or in a room the path tree did not reach, keep their scale.
void EntityGenerator::FaceEntrance()
{
    for (SpawnEntity& spawn : m_spawns) {
        const GameObjectDefinition* definition = spawn.descriptor.definition;
        if (spawn.disabled || !spawn.pEntity || !definition || !IsRoom(spawn.room))
            continue;
        const int32_t mode = definition->directTowardEntrance;
        const EntryTile& entry = m_layout.entryTiles[size_t(spawn.room)];
        if ((mode != 1 && mode != 2) || !entry.IsSet())
            continue;
        // Replaces any earlier horizontal scale with 1 or -1. With the entrance at x 4 and the
        // object at x 9, mode 1 ends at -1, while mode 2 flips twice and ends at 1. An entrance in
        // the object's own column counts as lying to the right.
        spawn.scale.x = 1.0f;
        if (mode == 2)
            spawn.scale.x = -spawn.scale.x;
        if (entry.tile.x < spawn.descriptor.tile.x)
            spawn.scale.x = -spawn.scale.x;
    }
}

} // namespace vek
