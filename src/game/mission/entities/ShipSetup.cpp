/*
 * Turns a generated level into a ship standing in the world. Run fixes the docking places while
 * the spawn records are still in map coordinates, shifts everything to the docked place, adds the
 * map, then its ladders, and only then lets the entity generator work on the records and spawns
 * them. Markers among the records fill fields of the map, while shapes and objects become entities
 * joined through Add. All steps draw from one generator, so changing their order changes the
 * outcome for a given seed.
 */
#include "game/mission/entities/ShipSetup.h"

#include "engine/foundation/math/Random.h"
#include "game/battle/Simulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/World.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/GameObjectMaker.h"
#include "game/world/entities/Ladder.h"
#include "game/world/entities/ShapeObject.h"
#include "game/world/generator/EntityGenerator.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

namespace vek {
namespace {

constexpr std::string_view kExitMarker = "exit";
constexpr std::string_view kPlayerStartMarker = "player_start";
constexpr std::string_view kCrewPositionMarker = "crew_position";
constexpr std::string_view kRoomInfoMarker = "room_info";
constexpr std::string_view kObjectiveZoneMarker = "objective_zone";
// The away place of a ship docking from the left, or from the right.
constexpr float kPlayerShipAwayX = -8000.0f;
constexpr float kOtherShipAwayX = 8000.0f;
constexpr float kOtherShipAwaySpreadY = 200.0f;

iVector2 TileOf(fpVector2 position)
{
    return {FloorToTile(position.x / kTileWidth), FloorToTile(position.y / kTileHeight)};
}

// The tile of the first "exit" marker in map tiles; (0, 0) for a ship without one.
iVector2 FindExitTile(const std::vector<SpawnEntity>& spawns)
{
    // Reads the records as they come from the level, so it has to run before Shift moves them into
    // world coordinates.
    for (const SpawnEntity& spawn : spawns)
        if (spawn.pEntity && spawn.pEntity->definitionName.view() == kExitMarker)
            return TileOf(spawn.Position());
    return {0, 0};
}

} // namespace

ShipSetup::ShipSetup(Simulator& owner, World& world, const GeneratorDefinition& generator,
                     const MissionSpawnRequests& requests, Random& random)
    : m_owner(owner), m_world(world), m_generator(generator), m_requests(requests), m_random(random)
{
}

TileMap* ShipSetup::Run(std::unique_ptr<TileMap> owned, std::vector<SpawnEntity> spawns, bool playerShip,
                        float dockingTime)
{
    // The reference stays good after the map is handed to the world below, as only the ownership
    // moves.
    TileMap& map = *owned;
    Dock(map, spawns, playerShip, dockingTime);
    // Must follow Dock, which reads the exit in map tiles and works out the offset used here. From
    // here on the records hold world positions and world tiles.
    Shift(map, spawns, map.dockedPosition);
    map.InitGraph();
    // The id has to exist before ladders and records are added, since Add writes it into each of
    // them as their ship.
    m_world.AssignEntityId(map);
    m_world.AddEntity(std::move(owned));
    if (playerShip)
        m_world.PlayerShipId = map.Id;
    AddLadders(map);
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    tiles.BuildNoFlyZones(map);
    tiles.CopyHullToPlayerShip(map);
    tiles.RebuildGraphs();
    // Gets the records before they are spawned, so what it places or claims for the mission is
    // part of the list SpawnRecords walks.
    EntityGenerator::Generate(m_world, map, m_generator, m_requests, spawns, m_random);
    SpawnRecords(map, spawns);
    m_world.TileMapBuilt.Emit(map);
    return &map;
}

void ShipSetup::Dock(TileMap& map, const std::vector<SpawnEntity>& spawns, bool playerShip,
                     float dockingTime) const
{
    map.exitTile = FindExitTile(spawns);
    const fpVector2 exit(float(map.exitTile.x) * kTileWidth, float(map.exitTile.y) * kTileHeight);
    const TileMapLayer* foreground = map.GetForegroundLayer();
    const float width = foreground ? float(foreground->width) * kTileWidth : 0.0f;
    const fpRect& view = m_world.ViewRect;
    fpVector2 away;
    if (playerShip) {
        // Puts the exit tile at world tile (0, 0). With the exit at map tile (12, 5) the ship is
        // moved by (-12, -5) tiles.
        map.dockedPosition = fpVector2(-exit.x, -exit.y);
        away = fpVector2(kPlayerShipAwayX - exit.x, -exit.y);
        // Moves the away place further left if needed. The width is taken off too, because x is
        // the left edge and the right edge must also be out of view.
        away.x = std::min(away.x, view.x - kAwayBeyondView - width);
        map.dockSide = iVector2(0, 0);
    } else {
        // One tile further right than the player's ship: an exit at (12, 5) gives an offset of
        // (-11, -5) tiles and lands on world tile (1, 0), next to the player's exit.
        map.dockedPosition = fpVector2(kTileWidth - exit.x, -exit.y);
        // Only ships other than the player's draw here, so the two cases leave the generator in
        // different states.
        const float spread = m_random.RangeFloat(-kOtherShipAwaySpreadY, kOtherShipAwaySpreadY);
        away = fpVector2(kTileWidth - exit.x + kOtherShipAwayX, -exit.y + spread);
        away.x = std::max(away.x, view.x + view.width + kAwayBeyondView);
        map.dockSide = iVector2(1, 0);
    }
    map.dockingTimeLeft = map.dockingDuration = dockingTime;
    map.dockingState = dockingTime > 0.0f ? DockingState::DockingIn : DockingState::Docked;
    map.startPosition = away;
    // Only this position starts away. The body and the records are put at the docked place at
    // once, even while the ship is still docking in.
    map.currentPosition = map.dockingState == DockingState::Docked ? map.dockedPosition : away;
    if (m_generator.fowIgnoresDoorMask)
        map.noFogExclusionMask &= ~TileCell::kInactiveObject;
}

void ShipSetup::Shift(TileMap& map, std::vector<SpawnEntity>& spawns, fpVector2 offset)
{
    map.Body.SetPosition(offset);
    // The docked offset is a whole number of tiles, so shifting tiles and positions separately
    // keeps them in step.
    const iVector2 tiles = TileOf(offset);
    for (SpawnEntity& spawn : spawns) {
        spawn.offset = spawn.offset + offset;
        spawn.descriptor.tile = spawn.descriptor.tile + tiles;
    }
    // The elements of a set cannot be changed in place, so the shifted tiles go into a new one.
    std::unordered_set<iVector2> doorTiles;
    for (const iVector2 tile : map.doorTiles)
        doorTiles.insert(tile + tiles);
    map.doorTiles = std::move(doorTiles);
    for (TileMap::ScriptEntity& script : map.scriptEntities)
        script.offset = script.offset + offset;
}

void ShipSetup::AddLadders(TileMap& map)
{
    if (map.foregroundLayerIndex < 0)
        return;
    TileMapLayer& layer = *map.layers[size_t(map.foregroundLayerIndex)];
    if (layer.cells.empty())
        return;
    // Already in world tiles, as Shift has set the map's position.
    const iVector2 origin = map.GetTilePosition() + layer.tileOffset;
    for (int32_t x = 0; x < layer.width; ++x) {
        int32_t top = -1;
        // Runs one row past the layer, with no cell there, so that a ladder reaching the last row
        // is closed too. In a layer of 10 rows with rungs in rows 7 to 9, y = 10 ends it with
        // length 3.
        for (int32_t y = 0; y <= layer.height; ++y) {
            uint32_t* cell =
                y < layer.height ? &layer.cells[size_t(x) + size_t(y) * size_t(layer.width)] : nullptr;
            // Clears the tile index of a rung but keeps the cell's other bits; the Ladder entity
            // made below stands for the run of rungs.
            if (cell && (*cell & TileCell::kLadder) != 0) {
                *cell &= ~TileCell::kTileIndexMask;
                top = top < 0 ? y : top;
                continue;
            }
            if (top < 0)
                continue;
            // A ladder stands on the tile below its lowest rung.
            auto ladder = std::make_unique<Ladder>(m_random);
            // Here y is the first row without a rung: rungs in rows 2 to 4 close at y = 5 with
            // length 3, and the ladder's tile is row 5.
            ladder->Length = y - top;
            const iVector2 tile = origin + iVector2(x, y);
            const fpVector2 position = ladder->TileToWorld(tile);
            Add(std::move(ladder), map, position, tile);
            // Starts afresh, so a gap in a column gives two separate ladders.
            top = -1;
        }
    }
}

void ShipSetup::SpawnRecords(TileMap& map, const std::vector<SpawnEntity>& spawns)
{
    for (const SpawnEntity& spawn : spawns) {
        if (spawn.disabled)
            continue;
        // A record with a shape is spawned as a shape even if it names an entity as well.
        // ReadMarker both fills the map and tells whether the record is used up by that.
        if (spawn.shape)
            SpawnShape(map, spawn);
        else if (spawn.pEntity && !ReadMarker(map, spawn))
            SpawnObject(map, spawn);
    }
}

bool ShipSetup::ReadMarker(TileMap& map, const SpawnEntity& spawn)
{
    const std::string_view name = spawn.pEntity->definitionName.view();
    const PropertyMap& properties = spawn.pEntity->properties;
    if (name == kPlayerStartMarker) {
        // Written only while the start is not finite, so further markers do not move a start that
        // is already set.
        if (!std::isfinite(map.playerStart.x))
            map.playerStart = spawn.Position();
    } else if (name == kCrewPositionMarker) {
        CrewPosition position;
        position.tile = TileOf(spawn.Position());
        position.priority = properties.GetInt("Priority", 1);
        position.crewName = properties.GetString("CrewName", "");
        position.readyRoomSlot = properties.GetBool("ReadyRoomSlot", false);
        map.crewPositions.push_back(std::move(position));
    }
    // True means no object is made. The exit was read by Dock, and a room_info record is just
    // skipped here. An objective zone is not in this list: it becomes an object and is noted in
    // SpawnObject.
    return name == kPlayerStartMarker || name == kCrewPositionMarker || name == kExitMarker ||
           name == kRoomInfoMarker;
}

void ShipSetup::SpawnShape(TileMap& map, const SpawnEntity& spawn)
{
    const Patchset::ShapeEntity& shape = *spawn.shape;
    // The kind is cast straight across, so both enums must keep the same values.
    auto object = std::make_unique<ShapeObject>(ShapeObject::ShapeTypeEnum(shape.kind), m_random);
    object->Name = shape.name;
    if (shape.kind == Patchset::ShapeEntity::Rectangle)
        object->Size = shape.size;
    const fpVector2 position = shape.position + spawn.offset;
    Add(std::move(object), map, position, TileOf(position));
}

void ShipSetup::SpawnObject(TileMap& map, const SpawnEntity& spawn)
{
    std::unique_ptr<GameObject> object = MakeGameObject(spawn.pEntity->definitionName.view(), m_random);
    if (!object)
        return;
    if (spawn.scale.x < 0.0f)
        object->Facing = fpVector2(-1.0f, 0.0f);
    object->ObjectiveId = spawn.valueA;
    // Flags are set before Add so that the object joins with them; ListJoined and the zone entry
    // wait until after it, because they need the id that Add assigns.
    ApplyLevelFlags(map, spawn, *object);
    const Entity& added = Add(std::move(object), map, spawn.Position(), spawn.descriptor.tile);
    ListJoined(map, spawn, static_cast<const GameObject&>(added));
    // Keyed by the record's own name, not the definition's: of two zones with one name, the later
    // takes the entry.
    if (spawn.pEntity->definitionName.view() == kObjectiveZoneMarker)
        map.objectiveZones[spawn.pEntity->name] = int32_t(added.Id);
}

void ShipSetup::ListJoined(TileMap& map, const SpawnEntity& spawn, const GameObject& object)
{
    // The trap rounds walk the ship's value list, the spawning the rooms' spawn points.
    if (!object.Definition->trapProjectile.empty())
        map.values.push_back(object.Id);
    // A spawn point whose room is negative or past the last one still joins the world but is in no
    // room's list.
    if (object.Definition->specialType == kSpecialTypeSpawnPoint && spawn.room >= 0 &&
        size_t(spawn.room) < map.rooms.size())
        map.rooms[size_t(spawn.room)].listA.push_back(object.Id);
}

void ShipSetup::ApplyLevelFlags(TileMap& map, const SpawnEntity& spawn, GameObject& object)
{
    const PropertyMap& properties = spawn.pEntity->properties;
    switch (object.Definition->specialType) {
    case kSpecialTypeDoor: {
        // Relies on the maker building a Door for each definition of this special type.
        Door& door = static_cast<Door&>(object);
        door.OpenOnAlarm = properties.GetBool("OpenOnAlarm", false);
        door.DockingDoor = properties.GetBool("DockingDoor", false);
        // Tested before the lock: a locked docking door is disabled but keeps the level's
        // OpenOnAlarm, while any other locked door is made to open on alarm whatever the level
        // says.
        if (door.DockingDoor) {
            door.Activation.Enabled = false;
        } else if (spawn.locked) {
            door.Activation.Enabled = false;
            door.OpenOnAlarm = true;
        }
        break;
    }
    case kSpecialTypeShop:
        // Shops are numbered in record order, and the index picks what a shop sells, so reordering
        // records swaps their goods. With the counter at 2 this shop gets 2 and the next gets 3.
        object.Properties.GetOrAdd("ShopIndex") = Variant(map.nextShopIndex++);
        break;
    case kSpecialTypeSpawnPoint:
        // The map keeps the highest priority seen: 1, 3, 2 leaves 3. A point without the property
        // counts as 0, and that value is written to the object too.
        map.highestSpawnPriority = std::max(map.highestSpawnPriority, properties.GetInt("SpawnPrio", 0));
        object.Properties.GetOrAdd("SpawnPrio") = Variant(properties.GetInt("SpawnPrio", 0));
        break;
    default:
        break;
    }
}

Entity& ShipSetup::Add(std::unique_ptr<Entity> entity, const TileMap& map, fpVector2 position,
                       iVector2 spawnTile)
{
    entity->Body.SetPosition(position);
    entity->SpawnTile = spawnTile;
    entity->SourceId = int32_t(map.Id);
    // Id, position and ship are complete before the entity joins, as the world's hooks act on it
    // right then.
    m_world.AssignEntityId(*entity);
    // Level data puts it aboard whatever lies under it.
    entity->ParentMapId = int32_t(map.Id);
    return m_world.AddEntity(std::move(entity));
}

} // namespace vek
