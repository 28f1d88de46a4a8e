// Actors joining a battle: one at a position or tile, a group at a spawn point, and reinforcement waves
// spread over the spawn points of a ship.
#include "engine/foundation/math/Random.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/battle/ships/ZoneSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathTree.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace vek {
namespace {

// Highest path cost at which a tile still counts as a place for a group member, measured from the
// spawn point.
constexpr float kGroupReach = 5.0f;
constexpr int32_t kGroupBlocking = 0x87;
constexpr int32_t kSpawnCameraMode = 4;
// Rows allowed above and below the start, so 6 gives a band of 13 rows including the start's own.
constexpr int32_t kNearbyRows = 6;
// Compared with the whole of kindBits, not tested as one bit: a node that has this bit and another
// one does not match.
constexpr int32_t kAirNode = 0x20;
constexpr int32_t kHiddenSpawn = 100;

int32_t SpawnPriority(const GameObject& object)
{
    return object.Properties.GetInt("SpawnPrio", 0);
}

// The middle of the tile in x but its far edge in y, the line where the next row starts.
// CrewCentre uses the middle in both directions, so the two are not interchangeable.
fpVector2 StandingPoint(iVector2 tile)
{
    return {float(tile.x * kTileWidth + kTileWidth / 2), float(tile.y * kTileHeight + kTileHeight)};
}

// The root is left out because callers just compare distances, and squares keep the same order.
float DistanceSquared(fpVector2 a, fpVector2 b)
{
    const fpVector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Halves go away from zero, 0.5 to 1 and -0.5 to -1, so steps to the left and to the right come
// out the same size.
int32_t RoundHalfAway(float value)
{
    return int32_t(std::lround(value));
}

} // namespace

bool ContainsName(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void ShuffleObjects(std::vector<GameObject*>& objects, Random& random)
{
    // Each position swaps with one drawn from itself to the end, so an entry that has been placed
    // is not moved again.
    const int count = int(objects.size());
    for (int i = 0; i < count; ++i)
        std::swap(objects[size_t(i)], objects[size_t(random.RangeInt(i, count))]);
}

void SortByDistance(std::vector<GameObject*>& objects, fpVector2 point, int32_t mode)
{
    // Stable, so that equal distances keep the rooms' order.
    std::stable_sort(objects.begin(), objects.end(), [point, mode](const GameObject* a, const GameObject* b) {
        const float da = DistanceSquared(a->Body.GetPosition(), point);
        const float db = DistanceSquared(b->Body.GetPosition(), point);
        // Any mode other than the farthest one sorts nearest first. Equal distances must compare
        // false both ways, which the strict comparisons ensure.
        return mode == ReinforcementTier::kPositionFarthest ? da > db : da < db;
    });
}

// Appends without clearing, so that FindSpawnPoint can gather several maps into one list; callers
// empty the list first. Ids that find no object, objects whose RemovalState is not 0 and objects
// inside a zone are left out.
void GameObjectSimulator::CollectSpawnCandidates(const TileMap& map, std::vector<GameObject*>& out) const
{
    const ZoneSimulator& zones = m_owner.GetZoneSimulator();
    for (const RoomInfo& room : map.rooms)
        for (const uint32_t id : room.listA) {
            GameObject* object = m_world.Registry.GameObjects.Find(id);
            if (object && object->RemovalState == 0 && !zones.IsInAnyZone(id))
                out.push_back(object);
        }
}

GameObject* GameObjectSimulator::FindSpawnPoint(fpVector2 position)
{
    // The top priority comes from the maps' stored values, not from the candidates. If no
    // candidate has exactly that priority, the result is null.
    int32_t highest = INT_MIN;
    m_world.Registry.TileMaps.ForEach(
        [&highest](const TileMap& map) { highest = std::max(highest, map.highestSpawnPriority); });
    // m_spawnPoints is a scratch list shared with SpawnReinforcements; each of the two clears and
    // refills it, so its contents do not outlast the next call.
    m_spawnPoints.clear();
    m_world.Registry.TileMaps.ForEach(
        [this](const TileMap& map) { CollectSpawnCandidates(map, m_spawnPoints); });
    GameObject* best = nullptr;
    float bestDistance = 0.0f;
    for (GameObject* point : m_spawnPoints) {
        if (SpawnPriority(*point) != highest)
            continue;
        const float distance = DistanceSquared(point->Body.GetPosition(), position);
        // The strict comparison keeps the first of several equally near points, in the order the
        // maps and rooms listed them.
        if (!best || distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

// The mean of the crew's tile centres in pixels: members on columns 2 and 4 of one row give the
// centre of column 3. Ids without an actor are not counted, and with nobody to count the crew
// simulator's fallback tile is used, which also avoids a division by zero.
fpVector2 GameObjectSimulator::CrewCentre() const
{
    fpVector2 sum;
    int32_t count = 0;
    for (const uint32_t id : m_world.CrewIds)
        if (const Actor* actor = m_world.Registry.FindActor(id)) {
            const iVector2 tile = actor->GetTilePosition();
            sum += fpVector2(float(tile.x * kTileWidth + kTileWidth / 2),
                             float(tile.y * kTileHeight + kTileHeight / 2));
            ++count;
        }
    if (count > 0)
        return sum * (1.0f / float(count));
    const iVector2 tile = m_owner.GetCrewSimulator().GetFallbackTile();
    return {float(tile.x * kTileWidth + kTileWidth / 2), float(tile.y * kTileHeight + kTileHeight / 2)};
}

// Splits the budget evenly over the wave's doors and lets SpawnGroup place what each share buys.
// Returns the summed cost of the picked lists, which can be less than the budget when points run
// out or a pick comes back empty.
float GameObjectSimulator::SpawnReinforcements(int32_t tier, uint32_t tileMapId, int32_t priority,
                                               float budget)
{
    // The tier is recorded before the checks, so a wave that returns 0 below is still listed.
    reinforcementWaves.push_back(tier);
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    const TileMap* map = m_world.FindTileMapById(tileMapId);
    if (!encounter || !encounter->HasReinforcementTier(tier) || !map)
        return 0.0f;
    const ReinforcementTier& wave = encounter->GetReinforcementTier(tier);

    m_spawnPoints.clear();
    CollectSpawnCandidates(*map, m_spawnPoints);
    // std::greater puts the highest priority first, so lower groups get doors only after the
    // higher ones have used up their points.
    std::map<int32_t, std::vector<GameObject*>, std::greater<>> groups;
    for (GameObject* point : m_spawnPoints)
        if (point->Activation.Enabled)
            groups[SpawnPriority(*point)].push_back(point);
    // If some enabled point has the requested priority, that group alone is used; otherwise all
    // groups stay and are served from the highest down.
    if (const auto specific = groups.find(priority); specific != groups.end()) {
        // The points are moved out first because clear() destroys the vectors in the map.
        std::vector<GameObject*> kept = std::move(specific->second);
        groups.clear();
        groups[priority] = std::move(kept);
    }

    const fpVector2 centre = CrewCentre();
    // At least one door, because the budget is divided by this number.
    const int32_t doors = std::max(wave.doors, 1);
    int32_t doorsLeft = doors;
    float carry = 0.0f;
    float spent = 0.0f;
    for (auto& [groupPriority, points] : groups) {
        if (wave.position == ReinforcementTier::kPositionRandom)
            ShuffleObjects(points, Random::GetGlobal());
        else
            SortByDistance(points, centre, wave.position);
        for (GameObject* point : points) {
            if (doorsLeft <= 0)
                return spent;
            --doorsLeft;
            // Unspent budget rolls over. With a budget of 90 and 3 doors each door adds 30; if the
            // first pick costs 20, the second starts with 10 + 30 = 40.
            carry += budget / float(doors);
            std::vector<SpawnList::PreplacedCandidate> none;
            std::vector<int32_t> counts;
            SpawnList::Selection picked;
            wave.spawnList.Pick(none, counts, INT_MAX, picked, nullptr, carry, Random::GetGlobal());
            // An empty pick still uses up its door, but its share stays in the carry for the next
            // one.
            if (picked.names.empty())
                continue;
            std::vector<std::string> names;
            for (const const_string_ref name : picked.names)
                names.push_back(name.str());
            SpawnGroup(names, *point);
            carry -= picked.cost;
            spent += picked.cost;
        }
    }
    return spent;
}

// Creates the named actors at the spawn point, then gives them separate tiles around it to walk
// to. If the spawn is not hidden they also get fade values, and one camera sequence covers the
// whole group.
void GameObjectSimulator::SpawnGroup(const std::vector<std::string>& names, GameObject& spawnPoint)
{
    const iVector2 pointTile = spawnPoint.GetTilePosition();
    PathQuery query;
    // Start and goal are the same tile because the tree is wanted for the tiles around the point,
    // not for a route. Without a path finder or a tree the candidates stay empty and the actors
    // remain where they were created.
    query.start = pointTile;
    query.goal = pointTile;
    query.costLimit = kGroupReach;
    query.blockingMask = kGroupBlocking;
    std::vector<iVector2> candidates;
    if (m_world.Paths)
        if (const std::shared_ptr<PathTree> tree = m_world.Paths->Build(query))
            tree->CollectReachableTiles(candidates);

    const bool hidden = m_world.IsEntityTileClear(spawnPoint, false);
    TurnSimulator& turns = m_owner.GetTurnSimulator();
    // Newcomers keep their actions only if it is the player faction's turn and at least one of its
    // active actors is not done yet.
    bool keepActions = false;
    if (turns.CurrentFaction() == m_world.PlayerFaction)
        m_world.Registry.Actors.ForEach([&keepActions, this](const Actor& actor) {
            keepActions = keepActions || (actor.Faction.view() == m_world.PlayerFaction && actor.Active &&
                                          !TurnSimulator::IsActorDone(actor));
        });

    std::vector<uint32_t> spawned;
    std::vector<iVector2> taken;
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    for (const std::string& name : names) {
        const ActorDefinition* definition = ActorDefinition::GetTable().Find(name).get();
        // The hover tile depends on the definition; a name without one falls back to the point's
        // own tile.
        const iVector2 hover = definition ? tiles.GetHoverTile(*definition, pointTile) : pointTile;
        Actor* actor = SpawnEnemyActor(name, StandingPoint(hover), keepActions);
        if (!actor)
            continue;
        m_world.Spawns.AddActor(*actor, 0);
        if (!hidden) {
            actor->FadingOut = true;
            actor->Fade = 1.0f;
            actor->SpawnHidden = kHiddenSpawn;
        }
        // The taken list is shared by the whole group, because members that are still walking to
        // their tiles do not occupy them yet.
        PlaceGroupMember(*actor, pointTile, candidates, taken);
        spawned.push_back(actor->Id);
    }
    // Queued once after the loop, so that the sequence gets all the ids together; a group in which
    // no actor could be created queues nothing.
    if (!spawned.empty() && !hidden)
        m_owner.GetSequenceSimulator().QueueSpawn(spawnPoint, spawned, kSpawnCameraMode, "spawn",
                                                  Constants::GetDefault().introCameraReinforcementsSpeed);
}

// Gives the actor a path to the first candidate tile that fits and adds that tile to the taken
// list. If none fits, the actor stays where it is and nothing is reserved.
void GameObjectSimulator::PlaceGroupMember(Actor& actor, iVector2 pointTile,
                                           const std::vector<iVector2>& candidates,
                                           std::vector<iVector2>& taken)
{
    PhysicsSimulator& physics = m_owner.GetPhysicsSimulator();
    ActorSimulator& actors = m_owner.GetActorSimulator();
    MovementSimulator& movement = actors.GetMovementSimulator();
    // Tiles beside an enemy come last; then they are tried without deferring them again.
    std::vector<iVector2> deferred;
    // True means that the tile is now reserved for this actor. With candidates A, B and C and an
    // enemy beside A, the order of trial is B, C, then A.
    const auto tryTile = [&](iVector2 tile, bool mayDefer) {
        if (std::find(taken.begin(), taken.end(), tile) != taken.end() ||
            physics.IsTileOccupied(tile, &actor))
            return false;
        if (mayDefer && actors.HasAdjacentTargets(actor, tile, true)) {
            deferred.push_back(tile);
            return false;
        }
        // The spawn point's own tile is accepted without a path, so it must be handled before the
        // empty path check below.
        if (tile == pointTile) {
            taken.push_back(tile);
            return true;
        }
        TilePath path;
        movement.FindPathTo(actor, tile, 0, path);
        if (path.steps.empty())
            return false;
        actor.WalkPath = std::move(path);
        taken.push_back(tile);
        return true;
    };
    for (const iVector2 tile : candidates)
        if (tryTile(tile, true))
            return;
    // Loops over a copy because the lambda can append to the deferred list, which would invalidate
    // the iterators.
    for (const iVector2 tile : std::vector<iVector2>(deferred))
        if (tryTile(tile, false))
            return;
}

// The common first step of all the spawns here: creates the actor, makes it active, reveals its
// enemies to it and enters it into the turn order. Returns null when no actor could be created.
Actor* GameObjectSimulator::SpawnEnemyActor(const std::string& name, fpVector2 position, bool keepActions)
{
    Actor* actor = m_owner.GetEntitySimulator().SpawnActor(name, position, true);
    if (!actor)
        return nullptr;
    TurnSimulator& turns = m_owner.GetTurnSimulator();
    turns.ResetActorTurn(*actor);
    actor->Active = true;
    m_owner.GetActorSimulator().GetKnownTargetsSimulator().RevealAllEnemiesTo(*actor);
    // Must come after ResetActorTurn, so that the reset cannot undo it.
    if (!keepActions)
        actor->ActionsLeft = 0;
    const std::string faction = actor->Faction.str();
    std::vector<std::string>& factions = m_world.TurnFactions;
    const auto found = std::find(factions.begin(), factions.end(), faction);
    // A new faction goes to the end, which leaves CurrentFactionIndex pointing at the same
    // faction. A known faction that is not acting now needs no entry here.
    if (found == factions.end()) {
        factions.push_back(faction);
    } else if (int32_t(found - factions.begin()) == m_world.CurrentFactionIndex) {
        // It acts right after the current actor.
        std::vector<uint32_t>& ids = m_world.TurnActorIds;
        // With 5 ids, a selection of 2 inserts at 3 and a selection of 4 at the end; -1 inserts at
        // the front. The clamp keeps the iterator inside the list.
        const int32_t at = std::clamp(m_world.SelectedTurnActor + 1, 0, int32_t(ids.size()));
        ids.insert(ids.begin() + at, actor->Id);
    }
    return actor;
}

// Spawns the actor and sends it walking to a random reachable tile within its own walk distance
// and the given range, whichever is shorter. Without a node or a suitable tile the actor is still
// returned, just without a path.
Actor* GameObjectSimulator::SpawnActorNearby(const std::string& name, fpVector2 position, bool keepActions,
                                             float range)
{
    Actor* actor = SpawnEnemyActor(name, position, keepActions);
    if (!actor || !actor->Node)
        return actor;
    MovementSimulator& movement = m_owner.GetActorSimulator().GetMovementSimulator();
    const iVector2 start = actor->Node->worldTile;
    std::vector<iVector2> reachable;
    movement.FindReachableTilesInCostRange(*actor, start, reachable, 0.0f,
                                           std::min(actor->ActorDef->walkDistance, range));
    std::vector<iVector2> near;
    for (const iVector2 tile : reachable)
        if (std::abs(tile.y - start.y) <= kNearbyRows)
            near.push_back(tile);
    // The random index below needs at least one tile to choose from.
    if (near.empty())
        return actor;
    const iVector2 target = near[size_t(Random::GetGlobal().NextInt(int(near.size())))];
    movement.FindPathTo(*actor, target, 0, actor->WalkPath);
    return actor;
}

// Spawns the actor at the position and sends it in a straight line towards the offset, given in
// tiles, as far as the way stays open.
Actor* GameObjectSimulator::SpawnActorAtTile(const std::string& name, fpVector2 position, iVector2 offset,
                                             bool keepActions)
{
    Actor* actor = SpawnEnemyActor(name, position, keepActions);
    if (!actor)
        return nullptr;
    const iVector2 start{int32_t(position.x / kTileWidth), int32_t(position.y / kTileHeight)};
    iVector2 target = start;
    const float length = std::sqrt(float(offset.x * offset.x + offset.y * offset.y));
    // A zero offset keeps the start tile.
    if (length > 0.0f) {
        // The direction is rounded to one of eight. An offset of (3, 1) has length 3.16, so 3
        // steps, and the direction (0.95, 0.32) rounds to (1, 0): the actor heads three tiles to
        // the right.
        const int32_t steps = RoundHalfAway(length);
        const iVector2 step{RoundHalfAway(float(offset.x) / length), RoundHalfAway(float(offset.y) / length)};
        TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
        iVector2 tile = start;
        for (int32_t i = 0; i < steps; ++i) {
            tile += step;
            const GraphNode* node = tiles.GetNode(tile);
            // Stops at the first tile that has no node, is not plain air or blocks this actor. The
            // target stays on the last open tile, so nothing behind an obstacle is chosen.
            if (!node || node->kindBits != kAirNode ||
                (node->blockingFlags & int32_t(actor->ActorDef->pathBlockFlags)) != 0)
                break;
            target = tile;
        }
    }
    m_owner.GetActorSimulator().GetMovementSimulator().FindPathTo(*actor, target, 0, actor->WalkPath);
    return actor;
}

} // namespace vek
