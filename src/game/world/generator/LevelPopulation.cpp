/*
 * Turns the entities in a map's source layers into spawn records, then divides the foreground
 * layer into rooms and settles the doors. Populate drives the stages: the default room goes in
 * first, the sources become records while doors claim their tiles, and each "room_info" record
 * then fills its room. Only after that can records read their room from the cells, doors be locked
 * and neighbours be linked. The stages share the map, one random generator and the spawn list,
 * whose indices the door claims refer to, so records must keep their places in it.
 */
#include "game/world/generator/LevelGenerator.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/containers/RandomDeck.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/generator/DoorClaims.h"
#include "game/world/generator/ForwardShuffle.h"
#include "game/world/generator/PopulationTiles.h"
#include "game/world/generator/RoomFill.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

namespace vek {
namespace {

constexpr std::string_view kRoomInfo = "room_info";
// The values rise with strictness, so the std::max in LockDoors can raise a room to this level
// without weakening one that already forbids all.
constexpr int32_t kForbidObjectives = 1;
constexpr int32_t kForbidAll = 2;

using PlaceholderDecks = std::map<const_string_ref, RandomDeck<const_string_ref>>;

// A deck without names would have nothing to deal; its name then stands for itself.
PlaceholderDecks MakePlaceholderDecks(const GeneratorDefinition& definition)
{
    PlaceholderDecks decks;
    for (const auto& [name, names] : definition.placeholderDecks) {
        if (names.empty())
            continue;
        // Each entry goes in with the same weight; a name listed twice is added twice.
        RandomDeck<const_string_ref>& deck = decks[name];
        for (const const_string_ref& entry : names)
            deck.Add(entry, 1.0f);
    }
    return decks;
}

// Room 0 spans the whole foreground layer and stands for each cell that no fill claims, because
// room bits of 0 read as this room. It has to enter an empty list first: AddRoomInfo numbers a
// room by the list's size, so the first real room becomes 1.
void AddDefaultRoom(TileMap& map)
{
    const TileMapLayer& foreground = *map.GetForegroundLayer();
    RoomInfo room;
    room.width = foreground.width;
    room.height = foreground.height;
    room.capacity = 0;
    room.UpdateEnvironmentIndex();
    map.rooms.push_back(std::move(room));
}

// Counts in advance what CollectSources appends, so that each list grows at most once. Custom and
// shape entities share the spawn list, while scripts go to the map's own list.
void ReserveRecords(TileMap& map, std::vector<SpawnEntity>& spawns)
{
    size_t records = 0;
    size_t scripts = 0;
    for (const auto& layer : map.layers) {
        for (const SourceLayer& source : layer->sourceLayers) {
            records += source.layer->customEntities.size() + source.layer->shapeEntities.size();
            scripts += source.layer->scriptEntities.size();
        }
    }
    spawns.reserve(spawns.size() + records);
    map.scriptEntities.reserve(map.scriptEntities.size() + scripts);
}

// The record normally points at the patch's own entity. A placeholder changes the definition name,
// so it gets a copy that the record owns, and the patch stays as it was for its next use.
SpawnEntity CustomRecord(const Patchset::Entity& entity, const SourceLayer& source, fpVector2 offset,
                         const GeneratorDefinition& definition, PlaceholderDecks& decks, Random& random)
{
    SpawnEntity record;
    record.pEntity = &entity;
    const auto placeholder = definition.placeholders.find(entity.definitionName);
    if (placeholder != definition.placeholders.end()) {
        record.ownedEntity = std::make_shared<Patchset::Entity>(entity);
        // The placeholder's value is first taken as a deck name: with "crate" mapped to "loot", a
        // deck "loot" deals the new name, and without such a deck the entity becomes "loot"
        // itself. Only the deal draws from the generator.
        const auto deck = decks.find(placeholder->second);
        record.ownedEntity->definitionName =
            deck != decks.end() ? deck->second.Draw(random) : placeholder->second;
        record.pEntity = record.ownedEntity.get();
    }
    record.source = source;
    record.offset = offset;
    record.room = record.generatorRoom = source.roomNumber;
    // Scale, properties and descriptor are read through pEntity, so this has to follow the switch
    // to the copy.
    record.scale = record.pEntity->scale;
    SpawnDescriptor::FromDefinitionName(record.pEntity->definitionName.view(), &record.pEntity->properties,
                                        record.Position(), record.descriptor);
    return record;
}

// A record whose name led to no definition is not a door.
bool IsDoor(const SpawnEntity& record)
{
    return record.descriptor.definition && record.descriptor.definition->specialType == kSpecialTypeDoor;
}

// Every source's entities become records, in layer and source order; doors claim their tiles on the way.
void CollectSources(TileMap& map, const GeneratorDefinition& definition, std::vector<SpawnEntity>& spawns,
                    DoorClaims& doors, Random& random)
{
    // One set of decks serves all sources of the call, so a deck carries on from one patch to the
    // next.
    PlaceholderDecks decks = MakePlaceholderDecks(definition);
    const TileMapLayer& foreground = *map.GetForegroundLayer();
    for (const auto& layer : map.layers) {
        for (const SourceLayer& source : layer->sourceLayers) {
            // Moves entity positions into foreground pixels, whatever layer they come from: a
            // source at tile 3 of a layer that lies 10 pixels right of the foreground gets 3 *
            // kTileWidth + 10.
            const fpVector2 offset{
                source.tilePosition.x * float(kTileWidth) + layer->pixelOffset.x - foreground.pixelOffset.x,
                source.tilePosition.y * float(kTileHeight) + layer->pixelOffset.y - foreground.pixelOffset.y};
            for (const Patchset::Entity& entity : source.layer->customEntities) {
                spawns.push_back(CustomRecord(entity, source, offset, definition, decks, random));
                // The claim names the door by its index, so the record must already be in the
                // list.
                if (IsDoor(spawns.back())) {
                    doors.Claim(spawns, spawns.size() - 1, foreground);
                    AddDoorTiles(map, spawns.back());
                }
            }
            // Shape records have no pEntity. Later passes skip them by that, so they keep the
            // source's room number.
            for (const Patchset::ShapeEntity& shape : source.layer->shapeEntities) {
                SpawnEntity& record = spawns.emplace_back();
                record.shape = &shape;
                record.source = source;
                record.offset = offset;
                record.room = record.generatorRoom = source.roomNumber;
            }
            for (const Patchset::ScriptEntity& script : source.layer->scriptEntities)
                map.scriptEntities.push_back({&script, offset, source.roomNumber, script.id});
        }
    }
}

// Replaces the source's room number with the room found in the cells, so every fill must be done
// before; generatorRoom keeps the old number.
void AssignRooms(const TileMap& map, std::vector<SpawnEntity>& spawns, size_t first)
{
    const TileMapLayer& foreground = *map.GetForegroundLayer();
    for (size_t i = first; i < spawns.size(); ++i) {
        SpawnEntity& record = spawns[i];
        if (!record.pEntity)
            continue;
        const fpVector2 at = record.Position();
        // With an anchor of 0.5 the two shifts cancel and the position itself is tested. With an
        // anchor of 1, a position on a tile's left edge is tested half a pixel inside the tile to
        // its left.
        const fpVector2& anchor = record.descriptor.tileAnchor;
        record.room = static_cast<int32_t>(
            foreground.GetRoomIndex(PixelTile({at.x + 0.5f - anchor.x, at.y + 0.5f - anchor.y})));
    }
}

// Picks a random number of rooms off the main route that are not instance rooms, forbids
// objectives in them and locks their doors. A Max of zero or less, or one below Min, returns
// before anything is drawn.
void LockDoors(TileMap& map, const GeneratorDefinition& definition, std::vector<SpawnEntity>& spawns,
               const DoorClaims& doors, Random& random)
{
    const GeneratorDefinition::DoorRange& range = definition.lockedDoors;
    if (range.max <= 0 || range.max < range.min)
        return;
    // The top of the range stays drawable when Max is the largest 32-bit value.
    const int32_t end = range.max == std::numeric_limits<int32_t>::max() ? range.max : range.max + 1;
    const int32_t count = random.RangeInt(range.min, end);
    std::vector<size_t> candidates;
    for (size_t i = 0; i < map.rooms.size(); ++i)
        if (map.rooms[i].roomType != RoomType::MainRoute && map.rooms[i].roomType != RoomType::InstanceRoom)
            candidates.push_back(i);
    ShuffleForward(candidates, random);
    // A count above the number of candidates takes them all. The signed comparison makes a
    // negative count take none, where an unsigned one would turn it into a huge number.
    for (size_t k = 0; k < candidates.size() && static_cast<int64_t>(k) < count; ++k) {
        RoomInfo& room = map.rooms[candidates[k]];
        room.forbid = std::max(room.forbid, kForbidObjectives);
        // Both sides of a door lead to the same record, so the door is also locked for a neighbour
        // that was not picked.
        for (const iVector2 tile : room.doorTiles)
            if (const std::optional<size_t> door = doors.Find(tile))
                spawns[*door].locked = true;
    }
}

// Behind each door tile lies the lowest other room that lists it, else the default room.
void LinkNeighbours(TileMap& map)
{
    // Needs all rooms filled, since a later room can still list the same tile. If rooms 1, 2 and 4
    // list a tile, room 1 gets 2 behind it and the other two get 1. Entries follow the order of
    // doorTiles, so equal positions belong together.
    for (RoomInfo& room : map.rooms) {
        for (const iVector2 tile : room.doorTiles) {
            int32_t behind = 0;
            for (const RoomInfo& other : map.rooms) {
                if (&other != &room && std::find(other.doorTiles.begin(), other.doorTiles.end(), tile) !=
                                           other.doorTiles.end()) {
                    behind = other.roomIndex;
                    break;
                }
            }
            room.doorNeighbours.push_back(behind);
        }
    }
}

} // namespace

void LevelGenerator::Populate(TileMap& map, const GeneratorDefinition& definition,
                              std::vector<SpawnEntity>& spawns, Random& random) const
{
    // Records already in the list belong to the caller, so the passes below start behind them.
    const size_t first = spawns.size();
    AddDefaultRoom(map);
    ReserveRecords(map, spawns);
    DoorClaims doors;
    // All doors must be claimed before the first fill, because fills end at doors; otherwise a
    // room would run through a door whose source comes later.
    CollectSources(map, definition, spawns, doors, random);
    const TileMapLayer& foreground = *map.GetForegroundLayer();
    for (size_t i = first; i < spawns.size(); ++i) {
        SpawnEntity& record = spawns[i];
        if (!record.pEntity || record.pEntity->definitionName.view() != kRoomInfo)
            continue;
        // Set before the test below, so a marker that makes no room is disabled as well.
        record.disabled = true;
        const iVector2 tile = PixelTile(record.Position());
        // Of two markers within one enclosed area, the earlier record makes the room and the later
        // one finds its tile taken.
        if (foreground.GetRoomIndex(tile) != 0)
            continue;
        // Room numbers have five bits, and bit 16 beside them marks the outside of the hull.
        if (map.rooms.size() >= TileCell::kRoomCount)
            throw CheckReleaseError(
                (boost::format("Encounter %1%: patch %2% holds room %3%, but a ship has room numbers for %4% "
                               "rooms besides the default one") %
                 definition.name % PatchOf(record.source) % map.rooms.size() % (TileCell::kRoomCount - 1))
                    .str());
        // AddRoomInfo returns a reference into map.rooms that the next push_back may invalidate;
        // FillRoom adds no room, so it holds for the call.
        FillRoom(map, AddRoomInfo(map, record), tile, doors, spawns);
    }
    // Reads the finished room cells; the two calls after it use the door tiles that the fills
    // gathered.
    AssignRooms(map, spawns, first);
    LockDoors(map, definition, spawns, doors, random);
    LinkNeighbours(map);
}

RoomInfo& LevelGenerator::AddRoomInfo(TileMap& map, const SpawnEntity& spawn)
{
    if (!spawn.pEntity)
        throw CheckReleaseError("Invalid spawn entity.");
    const PropertyMap& properties = spawn.pEntity->properties;
    const fpVector2 at = spawn.Position();
    const fpVector2 mapAt = map.Body.GetPosition();
    const iVector2 tile = PixelTile({at.x - mapAt.x, at.y - mapAt.y});
    RoomInfo room;
    room.name = spawn.source.name;
    room.environmentName = properties.GetString("Environment", "default");
    room.UpdateEnvironmentIndex();
    // Only the marker's tile for now: FillRoom takes it as the first corner and widens the bounds
    // from there.
    room.x = tile.x;
    room.y = tile.y;
    // Taken before the push, so the number equals the room's position in the list, and FillRoom
    // writes that number into the cells.
    room.roomIndex = static_cast<int32_t>(map.rooms.size());
    room.capacity = properties.GetInt("Capacity", -1);
    room.openDoors = properties.GetInt("OpenDoors", 0);
    room.noFogOfWar = properties.GetBool("NoFoW", false);
    room.disableOpenDoors = properties.GetBool("DisableOpenDoors", false);
    // ForbidAll wins when both flags are set.
    room.forbid = properties.GetBool("ForbidAll", false)          ? kForbidAll
                  : properties.GetBool("ForbidObjectives", false) ? kForbidObjectives
                                                                  : 0;
    room.roomType = spawn.source.roomType;
    map.rooms.push_back(std::move(room));
    return map.rooms.back();
}

} // namespace vek
