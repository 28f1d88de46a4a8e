/*
 * Checks how LevelGenerator::Populate turns the entities of placed patch layers into room infos,
 * room numbers on cells, door tiles and spawn records. A test draws the foreground with Ship,
 * places patch layers with Source, puts entities into the latest of them with Add, then calls
 * Populate and reads `map` and `spawns`. Ship has to come first, because Source and Add write to
 * layer 0 of the map. Tests that loop over cases call Reset before each one, which renews the map
 * and the records but leaves `definition` as it was.
 */
#include "game/world/generator/LevelGenerator.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/math/Random.h"

#include "../../../support/ErrorOf.h"
#include "../../../support/TileGrid.h"
#include "../../definitions/SampleBundle.h"
#include "GlobalRandom.h"
#include "RoomPicture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

// Two rooms of 3 x 3 open cells with a door in the wall between them, and one in the right wall.
const std::vector<std::string> kTwoRooms = {
    "#########", "#...#...#", "#.......#", "#.......#", "#########",
};

// A ship drawn as grid rows whose patches are written by each test; sample definitions name the objects.
class Population : public testing::Test
{
protected:
    Population()
    {
        // Members are built before the constructor body runs, so the tables load with `bundle`
        // already in place.
        DefinitionTableBase::LoadTablesOnce(3);
        definition.name = "test";
    }

    // Records can point at entities inside patch layers that the old map keeps alive, so the
    // records are dropped along with the map. Settings in `definition` survive, so a case that
    // depends on them must set them again.
    void Reset()
    {
        map = std::make_unique<TileMap>(Random::GetGlobal());
        spawns.clear();
    }

    void Ship(const std::vector<std::string>& rows)
    {
        // The foreground index is fixed at 0, so this must be the first layer of the map; further
        // layers such as a background are pushed after it.
        map->layers.push_back(test::GridLayer(rows));
        map->foregroundLayerIndex = 0;
    }

    // A patch layer placed on the foreground as generator room `room`.
    Patchset::Layer& Source(RoomType type = RoomType::Connector, int32_t room = 1, iVector2 at = {})
    {
        // The map's source list shares ownership of the layer, so the returned reference stays
        // good after the local pointer ends, until the map is replaced.
        auto layer = std::make_shared<Patchset::Layer>();
        layer->name = "Main";
        map->layers[0]->sourceLayers.push_back({layer, room, at, type, ""});
        return *layer;
    }

    // An entity in the middle of the tile, in the last source (made when there is none).
    Patchset::Entity& Add(const char* definitionName, iVector2 tile,
                          std::vector<std::pair<const char*, const char*>> properties = {})
    {
        if (map->layers[0]->sourceLayers.empty())
            Source();
        Patchset::Entity& entity = map->layers[0]->sourceLayers.back().layer->customEntities.emplace_back();
        entity.definitionName = const_string_ref(definitionName);
        // A tile is 120 x 60 units and half a tile leads to its middle: tile (4, 3) gives (540,
        // 210). The tile counts from the corner of the patch layer, not of the map, which matters
        // once Source places the layer elsewhere.
        entity.position = {tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f};
        for (const auto& [name, value] : properties)
            entity.properties.GetOrAdd(name) = value;
        return entity;
    }

    void Populate() { LevelGenerator(tilesets).Populate(*map, definition, spawns, Random::GetGlobal()); }

    // Finds records in spawn order by the name of the entity they point at, which for a
    // placeholder is the name dealt to it. Records of shapes have no entity and are passed over.
    // The results point into `spawns`, so they must not be kept across a Reset or another
    // Populate.
    std::vector<const SpawnEntity*> Records(const char* definitionName) const
    {
        std::vector<const SpawnEntity*> found;
        for (const SpawnEntity& record : spawns)
            if (record.pEntity && record.pEntity->definitionName == const_string_ref(definitionName))
                found.push_back(&record);
        return found;
    }

    // Members are built in the order they are declared and destroyed in reverse, so `random` must
    // stay above `map`, whose initialiser already asks for the global Random.
    test::GlobalRandom random{11};
    test::SampleBundle bundle;
    LevelGenerator::TilesetMap tilesets;
    GeneratorDefinition definition;
    std::unique_ptr<TileMap> map = std::make_unique<TileMap>(Random::GetGlobal());
    std::vector<SpawnEntity> spawns;
};

// Each "room_info" claims the cells around it up to walls and doors, including the wall itself.
// The wall in column 4 borders both rooms and goes to the earlier marker, so room 1 is 5 wide,
// room 2 is 4 wide, and each still counts 3 x 3 = 9 open cells.
TEST_F(Population, RoomsFillUpToWallsAndDoorsAndLinkThroughTheirDoors)
{
    Ship(kTwoRooms);
    auto background =
        std::make_shared<TileMapLayer>(*test::GridLayer(std::vector<std::string>(5, ".........")));
    // The offset is one tile right and one down, so cell (3, 0) here lies over foreground cell (4,
    // 1) and belongs to room 1. Column 8 and row 4 fall beyond the foreground and get 0.
    background->pixelOffset = {120.0f, 60.0f};
    map->layers.push_back(background);
    Add("room_info", {1, 1},
        {{"Capacity", "3"}, {"Environment", "engine_room"}, {"ForbidObjectives", "true"}});
    // With no Capacity given, this room reports -1, which differs from the 0 of the default room.
    Add("room_info", {7, 1});
    Add("room_info", {2, 2}); // on a tile the first room already filled
    Add("door", {4, 3});
    Add("door", {8, 3});
    Populate();

    EXPECT_EQ(test::RoomPicture(*map->layers[0]),
              (std::vector<std::string>{"111112222", "111112222", "111112222", "111112222", "111112222"}));
    // The other layer takes the same rooms one tile up and left, as its offset says.
    EXPECT_EQ(test::RoomPicture(*background),
              (std::vector<std::string>{"111122220", "111122220", "111122220", "111122220", "000000000"}));

    // Room 0 is the default room that spans the whole map, followed by one room for each marker
    // that found free cells; the third marker adds none.
    ASSERT_EQ(map->rooms.size(), 3u);
    const RoomInfo& fallback = map->rooms[0];
    EXPECT_EQ(
        (std::vector<int32_t>{fallback.x, fallback.y, fallback.width, fallback.height, fallback.capacity}),
        (std::vector<int32_t>{0, 0, 9, 5, 0}));
    EXPECT_EQ(fallback.environmentName, "default");
    const RoomInfo& left = map->rooms[1];
    const RoomInfo& right = map->rooms[2];
    EXPECT_EQ(
        (std::vector<int32_t>{left.x, left.y, left.width, left.height, left.openCellCount, left.capacity}),
        (std::vector<int32_t>{0, 0, 5, 5, 9, 3}));
    EXPECT_EQ(left.environmentName, "engine_room");
    EXPECT_EQ(left.forbid, 1);
    EXPECT_EQ(left.roomType, RoomType::Connector);
    EXPECT_EQ((std::vector<int32_t>{right.x, right.y, right.width, right.height, right.openCellCount,
                                    right.capacity}),
              (std::vector<int32_t>{5, 0, 4, 5, 9, -1}));

    // The shared door stands in both rooms, each naming the other behind it; the outer door leads nowhere.
    const auto behind = [](const RoomInfo& room) {
        // `doorNeighbours` runs parallel to `doorTiles`, and at() throws if it is shorter. Keying
        // by tile makes the comparison independent of the order in which doors were found.
        std::map<std::pair<int32_t, int32_t>, int32_t> doors;
        for (size_t i = 0; i < room.doorTiles.size(); ++i)
            doors[{room.doorTiles[i].x, room.doorTiles[i].y}] = room.doorNeighbours.at(i);
        return doors;
    };
    EXPECT_EQ(behind(left), (std::map<std::pair<int32_t, int32_t>, int32_t>{{{4, 3}, 2}}));
    EXPECT_EQ(behind(right), (std::map<std::pair<int32_t, int32_t>, int32_t>{{{4, 3}, 1}, {{8, 3}, 0}}));
    EXPECT_TRUE(fallback.doorTiles.empty());

    // Room markers never spawn, also the one that made no room; the doors do, in the rooms they stand in.
    for (const SpawnEntity* info : Records("room_info"))
        EXPECT_TRUE(info->disabled);
    const auto doors = Records("door");
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_FALSE(doors[0]->disabled || doors[1]->disabled);
    // Though listed in both rooms, the middle door spawns in one: column 4 belongs to room 1. The
    // outer door in column 8 belongs to room 2.
    EXPECT_EQ(doors[0]->room, 1);
    EXPECT_EQ(doors[1]->room, 2);
}

struct OverlapCase
{
    const char* what;
    std::vector<iVector2> doors;
    // One flag per door, in the order of `doors`.
    std::vector<bool> disabled;
};

// A door covers more than one row, so doors at rows 2 and 3 of one column collide, and the later
// one stays. In the chain the first door remains disabled even though the door that disabled it is
// disabled in turn.
TEST_F(Population, ADoorOverlappingAnEarlierOneDisablesIt)
{
    const OverlapCase cases[] = {
        {"the same tiles", {{2, 2}, {2, 2}}, {true, false}},
        {"one row shared", {{2, 2}, {2, 3}}, {true, false}},
        {"side by side", {{2, 2}, {3, 2}}, {false, false}},
        {"a chain: each door disables the one before", {{2, 2}, {2, 3}, {2, 4}}, {true, true, false}},
    };
    for (const OverlapCase& c : cases) {
        Reset();
        Ship(std::vector<std::string>(6, "......"));
        for (const iVector2 tile : c.doors)
            Add("door", tile);
        Populate();
        std::vector<bool> disabled;
        for (const SpawnEntity& record : spawns)
            disabled.push_back(record.disabled);
        EXPECT_EQ(disabled, c.disabled) << c.what;
    }
}

struct DoorTileCase
{
    const char* definitionName;
    iVector2 tile;
    std::set<std::pair<int32_t, int32_t>> doorTiles;
};

TEST_F(Population, DoorsMarkTheTilesBesideThemAndHatchesTheirLadder)
{
    // A ladder above and below row 3, and none in column 4.
    const std::vector<std::string> shaft = {".....", "..H..", "..H..", ".....", "..H..", "..H..", "....."};
    // A door marks its own tile and the one on each side. The last hatch has no ladder in its
    // column, so upwards it still marks the one tile past the ladder's end, here (4, 2), and
    // downwards nothing.
    const DoorTileCase cases[] = {
        {"door", {2, 3}, {{1, 3}, {2, 3}, {3, 3}}},
        // Up the ladder and one tile past it, down only along it.
        {"hatch", {2, 3}, {{2, 3}, {2, 2}, {2, 1}, {2, 0}, {2, 4}, {2, 5}}},
        {"hatch", {4, 3}, {{4, 3}, {4, 2}}},
    };
    for (const DoorTileCase& c : cases) {
        Reset();
        Ship(shaft);
        Add(c.definitionName, c.tile);
        Populate();
        // A set, since neither the order of the marked tiles nor a tile marked twice matters here.
        std::set<std::pair<int32_t, int32_t>> tiles;
        for (const iVector2 tile : map->doorTiles)
            tiles.insert({tile.x, tile.y});
        EXPECT_EQ(tiles, c.doorTiles) << c.definitionName << " at " << c.tile.x;
    }
}

// A placeholder leads to a name, and that name may be a deck to draw from or directly a
// definition. Drawn names are not put back until the deck has run out, so a ship shows its variety
// before it repeats.
TEST_F(Population, PlaceholdersDealTheirDeckBeforeRepeating)
{
    definition.placeholders[const_string_ref("crew_placeholder")] = const_string_ref("crew_deck");
    definition.placeholders[const_string_ref("plain_placeholder")] = const_string_ref("cargo_crate");
    definition.placeholders[const_string_ref("empty_placeholder")] = const_string_ref("empty_deck");
    definition.placeholderDecks[const_string_ref("crew_deck")] = {
        const_string_ref("pirate_a"), const_string_ref("pirate_b"), const_string_ref("pirate_c")};
    definition.placeholderDecks[const_string_ref("empty_deck")] = {};
    Ship(std::vector<std::string>(3, "......"));
    // Four placeholders on a deck of three: the first three must all differ, and the fourth comes
    // from a new round.
    for (int32_t x = 0; x < 4; ++x)
        Add("crew_placeholder", {x, 1});
    Add("plain_placeholder", {4, 1});
    Add("empty_placeholder", {5, 1});
    Populate();

    ASSERT_EQ(spawns.size(), 6u);
    std::set<std::string> firstCycle;
    for (size_t i = 0; i < 3; ++i)
        firstCycle.insert(spawns[i].pEntity->definitionName.str());
    EXPECT_EQ(firstCycle, (std::set<std::string>{"pirate_a", "pirate_b", "pirate_c"}));
    // The new round may start with any of the three names, so the check asks just that the fourth
    // is one of them.
    EXPECT_EQ(firstCycle.count(spawns[3].pEntity->definitionName.str()), 1u);
    EXPECT_EQ(spawns[4].pEntity->definitionName, const_string_ref("cargo_crate"));
    // The definition is looked up after the name was replaced, so the record refers to the crate
    // and not to the placeholder.
    EXPECT_NE(spawns[4].descriptor.definition, nullptr);
    // A deck without names has nothing to deal: its name stands.
    EXPECT_EQ(spawns[5].pEntity->definitionName, const_string_ref("empty_deck"));
    for (const SpawnEntity& record : spawns) {
        // All six entities were placeholders, so each record owns a renamed copy and points at
        // that. Renaming the patch's own entity would change the patch for later uses.
        EXPECT_EQ(record.pEntity, record.ownedEntity.get());
    }
    // The patch keeps its placeholders.
    EXPECT_EQ(map->layers[0]->sourceLayers[0].layer->customEntities[0].definitionName,
              const_string_ref("crew_placeholder"));
}

struct LockCase
{
    const char* what;
    GeneratorDefinition::DoorRange range;
    RoomType leftType;
    RoomType rightType;
    std::vector<int32_t> forbid; // rooms 1 and 2
    std::vector<bool> locked;    // the middle and the outer door
};

// Locking goes by room: a chosen room gets `forbid` set and all its doors locked. Rooms of the
// main route and instance rooms are not eligible, so the range can ask for more rooms than there
// are. In the last case room 2 is the sole choice, and the middle door is locked too because it
// also stands in that room, while room 1 keeps `forbid` at 0.
TEST_F(Population, LockedDoorsCloseRoomsOffTheMainRoute)
{
    const LockCase cases[] = {
        {"Max 0 locks nothing", {0, 0}, RoomType::Connector, RoomType::Annex, {0, 0}, {false, false}},
        {"Max below Min locks nothing", {2, 1}, RoomType::Connector, RoomType::Annex, {0, 0}, {false, false}},
        {"two of two", {2, 2}, RoomType::Connector, RoomType::Annex, {1, 1}, {true, true}},
        {"main route and instance rooms stay open",
         {2, 2},
         RoomType::MainRoute,
         RoomType::InstanceRoom,
         {0, 0},
         {false, false}},
        {"the one eligible room locks all its doors",
         {1, 2},
         RoomType::MainRoute,
         RoomType::Filler,
         {0, 1},
         {true, true}},
    };
    for (const LockCase& c : cases) {
        Reset();
        // Set on each pass, because Reset does not touch `definition`.
        definition.lockedDoors = c.range;
        Ship(kTwoRooms);
        // Add writes into the last source, so each marker has to follow the Source whose room type
        // it should take. Swapping these lines would give both rooms the same type.
        Source(c.leftType);
        Add("room_info", {1, 1});
        Add("door", {4, 3});
        Source(c.rightType, 2);
        Add("room_info", {7, 1});
        Add("door", {8, 3});
        Populate();
        // The next check reads rooms 1 and 2, so the count has to hold first.
        ASSERT_EQ(map->rooms.size(), 3u) << c.what;
        EXPECT_EQ((std::vector<int32_t>{map->rooms[1].forbid, map->rooms[2].forbid}), c.forbid) << c.what;
        const auto doors = Records("door");
        EXPECT_EQ((std::vector<bool>{doors[0]->locked, doors[1]->locked}), c.locked) << c.what;
    }
}

TEST_F(Population, RecordsCarryTheirSourcePlacement)
{
    Ship(std::vector<std::string>(4, "......"));
    // Placed at tile (2, 1), the layer is offset by 2 x 120 = 240 and 1 x 60 = 60 units, and its
    // entity on tile (0, 0) ends up on map tile (2, 1).
    Patchset::Layer& layer = Source(RoomType::Annex, 3, {2, 1});
    Add("crew_position", {0, 0}).scale = {-1.0f, 1.0f};
    layer.shapeEntities.push_back(
        {"zone", 5, Patchset::ShapeEntity::Rectangle, {0.0f, 0.0f}, {120.0f, 60.0f}});
    layer.scriptEntities.emplace_back().id = 41;
    Populate();

    // Two records for three entities: the script entity goes to the map's own list and not to
    // `spawns`.
    ASSERT_EQ(spawns.size(), 2u);
    const SpawnEntity& custom = spawns[0];
    EXPECT_EQ(custom.offset, (fpVector2{240.0f, 60.0f}));
    EXPECT_EQ(custom.descriptor.tile, (iVector2{2, 1}));
    EXPECT_EQ(custom.scale, (fpVector2{-1.0f, 1.0f}));
    // `generatorRoom` is the number given by the source, whereas `room` comes from the markers in
    // the map; the two can differ, as they do here.
    EXPECT_EQ(custom.generatorRoom, 3);
    EXPECT_EQ(custom.room, 0); // no "room_info": the default room
    EXPECT_EQ(custom.source.roomType, RoomType::Annex);
    EXPECT_EQ((std::vector<int32_t>{custom.valueA, custom.valueB}), (std::vector<int32_t>{0, -1}));
    const SpawnEntity& shape = spawns[1];
    EXPECT_EQ(shape.pEntity, nullptr);
    // The record points at the shape inside the patch layer and makes no copy, so the layer must
    // outlive the record.
    EXPECT_EQ(shape.shape, &layer.shapeEntities[0]);
    EXPECT_EQ(shape.room, 3); // a shape keeps its generator room
    EXPECT_EQ(shape.scale, (fpVector2{1.0f, 1.0f}));
    ASSERT_EQ(map->scriptEntities.size(), 1u);
    EXPECT_EQ(map->scriptEntities[0].entityId, 41);
    EXPECT_EQ(map->scriptEntities[0].roomNumber, 3);
    EXPECT_EQ(map->scriptEntities[0].offset, (fpVector2{240.0f, 60.0f}));
}

TEST_F(Population, RoomNumbersEndAtThirtyOne)
{
    // Cells cut off from each other by walls, each with its own "room_info".
    std::string row = "#";
    // The row always has 32 open cells, at columns 1, 3 and so on up to 63. With 31 markers the
    // last cell stays without a room of its own.
    for (int32_t i = 0; i < 32; ++i)
        row += ".#";
    for (const int32_t rooms : {31, 32}) {
        Reset();
        Ship({row});
        for (int32_t i = 0; i < rooms; ++i)
            Add("room_info", {1 + 2 * i, 0});
        const std::string error = test::ErrorOf([&] { Populate(); });
        if (rooms == 31) {
            EXPECT_EQ(error, "(no error)");
            // 31 marked rooms and the default room 0.
            EXPECT_EQ(map->rooms.size(), 32u);
        } else {
            EXPECT_EQ(error,
                      "Encounter test: patch of layer Main holds room 32, but a ship has room numbers for "
                      "31 rooms besides the default one");
        }
    }
}

// Calls AddRoomInfo directly with a record that has no entity, as shape records do, and expects an
// error rather than a read through a null pointer.
TEST_F(Population, ARoomNeedsAnEntity)
{
    Ship({"..."});
    SpawnEntity shape;
    EXPECT_EQ(test::ErrorOf([&] { LevelGenerator::AddRoomInfo(*map, shape); }), "Invalid spawn entity.");
}

} // namespace
} // namespace vek
