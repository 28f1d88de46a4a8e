/*
 * Keeps the zone records on the ships' maps and tells when the party stands in one. Activation
 * floods outwards from the zone object's tile and stores the tiles reached; later tests compare
 * the actors' nodes with that stored list and search no paths. Each update looks for new entries,
 * but zones complete only when the world's ZoneTurnEnded flag is up, which the update takes down
 * again. Maps are visited by ascending id, so the first match does not depend on the registry's
 * order.
 */
#include "game/battle/ships/ZoneSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>

namespace vek {
namespace {

// One attempt at flooding a zone: the cost it may spend and the marks that stop it.
struct ZoneSearch
{
    float costLimit;
    int32_t blockingMask;
};

// Each later search reaches farther through more kinds of tiles, for a zone too cramped for the party.
constexpr ZoneSearch kSearches[] = {{3.0f, 0xE7}, {3.0f, 0xC7}, {4.0f, 0xC6}, {5.0f, 0x84}};
constexpr int32_t kZoneJumpHeight = 2;
// "cover_soft" and "cover_hard".
constexpr uint32_t kCoverBodies = 192;
constexpr int32_t kCharacterLimitWithoutEncounter = 4;

bool HoldsTile(const TileMapZone& zone, iVector2 tile)
{
    return std::find(zone.tiles.begin(), zone.tiles.end(), tile) != zone.tiles.end();
}

} // namespace

std::vector<TileMap*> ZoneSimulator::TileMapsInOrder() const
{
    std::vector<TileMap*> maps;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) { maps.push_back(&map); });
    std::sort(maps.begin(), maps.end(), [](const TileMap* a, const TileMap* b) { return a->Id < b->Id; });
    return maps;
}

Entity* ZoneSimulator::FindZone(const std::string& name) const
{
    for (const TileMap* map : TileMapsInOrder()) {
        const auto found = map->objectiveZones.find(name);
        if (found != map->objectiveZones.end())
            return m_world.Registry.FindEntity(uint32_t(found->second));
    }
    return nullptr;
}

// Counts tiles where the query finds no cover body and stops at the number wanted. With a limit of
// 4, six tiles of which three hold cover leave 3, so the zone is too cramped. A limit of zero or
// less is met even by an empty list.
bool ZoneSimulator::HasRoomForParty(const std::vector<iVector2>& tiles) const
{
    const int32_t wanted =
        m_world.CurrentEncounter ? m_world.CurrentEncounter->characterLimit : kCharacterLimitWithoutEncounter;
    if (wanted <= 0)
        return true;
    const PhysicsSimulator& physics = m_owner.GetPhysicsSimulator();
    int32_t free = 0;
    for (const iVector2 tile : tiles)
        if (!physics.QueryTile(tile, kCoverBodies) && ++free == wanted)
            return true;
    return false;
}

void ZoneSimulator::ActivateZone(const Entity& zoneObject, ZoneType kind, const std::string& name)
{
    TileMap* map = m_world.Registry.FindTileMap(uint32_t(zoneObject.ParentMapId));
    if (!map)
        return;
    // The reference points into the map's vector, so no zone may be added to or erased from it
    // until the searches are done.
    TileMapZone& zone = map->zones.emplace_back();
    zone.active = true;
    zone.type = kind;
    zone.entityId = int32_t(zoneObject.Id);
    zone.name = name;
    if (!m_world.Paths)
        return;
    PathQuery query;
    // Start and goal are the same tile because the tree is wanted for all it reaches, not for a
    // route.
    query.start = query.goal = zoneObject.GetTilePosition();
    query.heightLimit = kZoneJumpHeight;
    for (const ZoneSearch& search : kSearches) {
        query.costLimit = search.costLimit;
        query.blockingMask = search.blockingMask;
        const std::shared_ptr<PathTree> tree = m_world.Paths->Build(query);
        if (!tree)
            continue;
        // Each tree replaces the tiles of the one before. If none has room enough, the last tree
        // built still supplies the zone's tiles.
        zone.tiles.clear();
        tree->CollectReachableTiles(zone.tiles);
        if (HasRoomForParty(zone.tiles))
            return;
    }
}

void ZoneSimulator::DeactivateZone(const Entity& zoneObject)
{
    TileMap* map = m_world.Registry.FindTileMap(uint32_t(zoneObject.ParentMapId));
    if (!map)
        return;
    const auto found = std::find_if(map->zones.begin(), map->zones.end(), [&](const TileMapZone& zone) {
        return zone.entityId == int32_t(zoneObject.Id);
    });
    if (found != map->zones.end())
        map->zones.erase(found);
}

// Gives the zone object's id, with 0 for none. Inactive records count as well.
int32_t ZoneSimulator::IsInZone(iVector2 tile, ZoneType kind) const
{
    for (const TileMap* map : TileMapsInOrder())
        for (const TileMapZone& zone : map->zones)
            if (zone.type == kind && HoldsTile(zone, tile))
                return zone.entityId;
    return 0;
}

bool ZoneSimulator::IsInAnyZone(uint32_t entityId) const
{
    for (const TileMap* map : TileMapsInOrder())
        for (const TileMapZone& zone : map->zones)
            if (zone.entityId == int32_t(entityId))
                return true;
    return false;
}

// Members that are gone, being removed or without a node are passed over; if that leaves nobody to
// test, the answer is true.
bool ZoneSimulator::IsPartyInZone(const TileMapZone& zone) const
{
    for (const uint32_t id : m_world.Party) {
        const Actor* actor = m_world.Registry.FindActor(id);
        if (!actor || actor->RemovalState != 0 || !actor->Node)
            continue;
        // A member still walking counts as outside, so merely crossing the zone does not enter it.
        if (actor->HasWalkSteps() || !HoldsTile(zone, actor->Node->worldTile))
            return false;
    }
    return true;
}

void ZoneSimulator::Update(const UpdateInfo&)
{
    // Entries come first, since completing a zone makes it inactive and its banner would then be
    // skipped.
    AnnounceEntries();
    if (m_world.ZoneTurnEnded) {
        m_world.ZoneTurnEnded = false;
        CompleteZones();
    }
}

void ZoneSimulator::AnnounceEntries()
{
    for (TileMap* map : TileMapsInOrder())
        for (TileMapZone& zone : map->zones) {
            if (!zone.active || zone.type == ZoneType::Type0)
                continue;
            if (!IsPartyInZone(zone)) {
                // Rearms the banner, so it shows once per entry and again after the party has left
                // or moved.
                zone.entered = false;
            } else if (!zone.entered) {
                zone.entered = true;
                m_owner.GetUserInterface().ShowBanner(
                    "banner_zone", LocalizationHandler::LineOrKey("banner_activate_zone_header"), "");
            }
        }
}

void ZoneSimulator::CompleteZones()
{
    // Names are collected first and reported after the loops, so that whatever the quest progress
    // does to the zone lists cannot upset the iteration.
    std::vector<std::string> completed;
    for (TileMap* map : TileMapsInOrder())
        for (TileMapZone& zone : map->zones)
            if (zone.active && !zone.name.empty() && IsPartyInZone(zone)) {
                zone.active = false;
                completed.push_back(zone.name);
            }
    for (const std::string& name : completed)
        m_owner.GetQuestSimulator().ProgressZoneObjective(name, false);
}

} // namespace vek
