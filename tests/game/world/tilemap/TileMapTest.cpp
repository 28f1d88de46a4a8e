/*
 * Checks the tile map entity: its defaults, its saved record with the checks made on loading, and
 * its queries by tile, pixel and rectangle. SampleShip fills a map for the record tests, which
 * save it, damage the map or its bytes, and load the result into a fresh map. PlacedMap is a small
 * map away from the origin for the query tests, where world coordinates must first lose the map's
 * position and the layer's offset. A tile is 120 by 60 pixels throughout. The fixture loads the
 * definition tables once and seeds the global generator before each test, and both must happen
 * before a map is built.
 */
#include "game/world/tilemap/TileMap.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/GridTileMap.h"
#include "../../../support/WorldTables.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/script/ScriptSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace vek {
namespace {

using test::Bytes;

Bytes Saved(const TileMap& map)
{
    return test::WrittenBytes([&](OutputArchive& out) { map.Save(out); });
}

// Gives the cell bits for a room index. Callers OR it into a cell, so the cell's room bits must be
// 0 beforehand; otherwise the two indices would merge.
uint32_t InRoom(uint32_t room)
{
    return room << TileCell::kRoomIndexShift;
}

// Records name their hull and their rooms' environments in the test tables; entities draw from the global
// generator.
class TileMapTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::LoadWorldTables(); }
    // Seeding before each test keeps the maps the same whichever tests ran earlier, and gives
    // Random::GetGlobal() a generator to return.
    void SetUp() override { Random::InitGlobal(5); }
};

// A ship with a light background layer sharing the foreground's tile set, two rooms, a zone, crew
// positions, markers and a docking move under way, standing at tile (2, 1).
std::unique_ptr<TileMap> SampleShip()
{
    auto map = test::GridTileMap({"#___#", "#.H.#", "#/.\\#"});
    // The tile set is taken from layers[0] while that is still the foreground. Both layers must
    // hold the same pointer for the test of sharing after a load.
    auto back = test::GridLayer({"....", "#..#"}, map->layers[0]->tileset);
    back->depth = 100.0f;
    back->pixelOffset = fpVector2(120.0f, 0.0f);
    back->tileOffset = iVector2(1, 0);
    back->light = true;
    back->cells[5] |= InRoom(1);
    // Going in at the front moves the foreground layer to index 1. The index has to follow, and
    // the next cell change relies on the new order.
    map->layers.insert(map->layers.begin(), back);
    map->foregroundLayerIndex = 1;
    // Index 6 in the foreground, 5 wide, is tile (1, 1), the first tile of the engine bay; index 5
    // in the background, 4 wide, is that layer's own (1, 1).
    map->layers[1]->cells[6] |= InRoom(1);

    RoomInfo engineBay;
    engineBay.environmentName = "engine_bay";
    engineBay.x = 1;
    engineBay.y = 1;
    engineBay.width = 3;
    engineBay.height = 2;
    engineBay.roomIndex = 1;
    engineBay.roomType = RoomType::Annex;
    engineBay.doorTiles = {iVector2(4, 1)};
    engineBay.doorNeighbours = {0};
    engineBay.listA = {9};
    // The grid map already brings one room, so this one gets index 1, matching its roomIndex and
    // the cells marked above.
    map->rooms.push_back(engineBay);
    TileMapZone evacuation;
    evacuation.active = true;
    evacuation.tiles = {iVector2(1, 1), iVector2(2, 1)};
    evacuation.entityId = 31;
    evacuation.name = "evac";
    map->zones.push_back(evacuation);
    map->crewPositions.push_back({iVector2(1, 1), 2, "pilot", true});
    map->crewPositions.push_back({iVector2(3, 1), 1, "", false});

    map->scriptSystem = std::make_shared<ScriptSystem>();
    map->dockingTimeLeft = 1.5f;
    map->dockingDuration = 3.0f;
    map->dockingState = DockingState::Undocking;
    map->startPosition = fpVector2(-500.0f, 60.0f);
    map->dockedPosition = fpVector2(240.0f, 60.0f);
    map->dockingMark = 1;
    map->undock = true;
    map->currentPosition = fpVector2(100.0f, 60.0f);
    map->exitTile = iVector2(4, 1);
    map->dockSide = iVector2(1, 0);
    map->playerStart = fpVector2(180.0f, 90.0f);
    map->objectiveZones = {{"bridge", 12}, {"cargo", 14}};
    map->values = {7, 0xFFFFFFFF};
    // This and the values around it differ from those of a new map, whose mask is 0x06030000, so a
    // field that was not read back would show.
    map->noFogExclusionMask = 0x02030000;
    map->nextShopIndex = 2;
    map->highestSpawnPriority = 5;
    map->hull = HullDefinition::Find("hull_standard");
    map->Id = 3;
    // 240 / 120 and 60 / 60 put the map at tile (2, 1).
    map->Body.SetPosition(fpVector2(240.0f, 60.0f));
    return map;
}

TEST_F(TileMapTest, StartsEmptyWithItsMarkersUnset)
{
    const TileMap map(Random::GetGlobal());
    EXPECT_EQ(map.Type, EntityType::TileMap);
    // With no foreground layer, the cell query below answers as if outside, and with no rooms the
    // room query has not even a first room to give.
    EXPECT_EQ(map.foregroundLayerIndex, -1);
    EXPECT_EQ(map.GetForegroundLayer(), nullptr);
    EXPECT_EQ(map.exitTile, iVector2(-1, -1));
    // Infinity marks a start that is not set, since (0, 0) is a possible position.
    EXPECT_EQ(map.playerStart.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(map.playerStart.y, std::numeric_limits<float>::infinity());
    // The lowest integer lets the first priority compared with it win, even a negative one.
    EXPECT_EQ(map.highestSpawnPriority, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(map.noFogExclusionMask, 0x06030000u);
    EXPECT_EQ(map.GetCellWord(iVector2(0, 0)), TileCell::kOutsideLayer);
    EXPECT_EQ(map.GetRoomAt(iVector2(0, 0)), nullptr);
}

TEST_F(TileMapTest, ShipReadsBackEqualAndWritesAgainByteForByte)
{
    const Bytes bytes = Saved(*SampleShip());
    TileMap read(Random::GetGlobal());
    ASSERT_EQ(test::LoadError(bytes, read), "(no error)");
    // The saved ship was a temporary, so an equal one is built for comparison.
    const auto ship = SampleShip();

    ASSERT_EQ(read.layers.size(), 2u);
    // The layers still share one tile set after the load.
    EXPECT_EQ(read.layers[0]->tileset, read.layers[1]->tileset);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.layers[i]->cells, ship->layers[i]->cells);
        EXPECT_EQ(read.layers[i]->tileOffset, ship->layers[i]->tileOffset);
        EXPECT_EQ(read.layers[i]->depth, ship->layers[i]->depth);
    }
    EXPECT_EQ(read.foregroundLayerIndex, 1);
    ASSERT_EQ(read.rooms.size(), 2u);
    // The index comes from looking up the environment's name in the loaded tables, so these
    // numbers depend on the test tables.
    EXPECT_EQ(read.rooms[0].environmentIndex, 1);
    EXPECT_EQ(read.rooms[1].environmentIndex, 2);
    EXPECT_EQ(read.rooms[1].doorTiles, ship->rooms[1].doorTiles);
    EXPECT_EQ(read.rooms[1].roomType, RoomType::Annex);
    ASSERT_EQ(read.zones.size(), 1u);
    EXPECT_EQ(read.zones[0].tiles, ship->zones[0].tiles);
    ASSERT_EQ(read.crewPositions.size(), 2u);
    EXPECT_EQ(read.crewPositions[0].crewName, "pilot");
    EXPECT_TRUE(read.crewPositions[0].readyRoomSlot);
    EXPECT_NE(read.scriptSystem, nullptr);
    EXPECT_EQ(read.dockingState, DockingState::Undocking);
    EXPECT_EQ(read.dockingTimeLeft, 1.5f);
    EXPECT_EQ(read.startPosition, ship->startPosition);
    EXPECT_EQ(read.dockedPosition, ship->dockedPosition);
    EXPECT_EQ(read.dockingMark, 1);
    EXPECT_TRUE(read.undock);
    EXPECT_EQ(read.currentPosition, ship->currentPosition);
    EXPECT_EQ(read.exitTile, iVector2(4, 1));
    EXPECT_EQ(read.dockSide, iVector2(1, 0));
    EXPECT_EQ(read.playerStart, ship->playerStart);
    EXPECT_EQ(read.objectiveZones, ship->objectiveZones);
    EXPECT_EQ(read.values, ship->values);
    EXPECT_EQ(read.noFogExclusionMask, 0x02030000u);
    EXPECT_EQ(read.nextShopIndex, 2);
    EXPECT_EQ(read.highestSpawnPriority, 5);
    EXPECT_EQ(read.hull, ship->hull);
    EXPECT_EQ(read.Id, 3u);
    // The graph takes the size of the foreground layer, 5 by 3, not that of the 4 by 2 background.
    EXPECT_EQ(read.GetGraph().GetWidth(), 5);
    EXPECT_EQ(read.GetGraph().GetHeight(), 3);
    // The loaded map must own its graph; nothing may point back to the map that was saved.
    EXPECT_EQ(read.GetGraph().GetOwner(), &read);
    // Covers the fields with no check of their own, such as the zone's entity id and the room's
    // lists.
    EXPECT_EQ(Saved(read), bytes);
}

TEST_F(TileMapTest, BadShipsFailWithTheirMessageInTheCheckingOrder)
{
    using Change = std::function<void(TileMap&)>;
    struct Case
    {
        const char* label;
        Change change;
        const char* message;
    };
    // Each change spoils one thing, or two where the order of the checks is at stake: the message
    // then tells which check came first. The order is hull, foreground index, docking state,
    // cells. The ship has two layers and two rooms, so index 2 is the first bad one for either.
    const Case cases[] = {
        {"no hull", [](TileMap& map) { map.hull = nullptr; }, "Invalid hull definition"},
        {"foreground index equal to the layer count", [](TileMap& map) { map.foregroundLayerIndex = 2; },
         "Invalid tile map foreground layer index"},
        {"no foreground layer", [](TileMap& map) { map.foregroundLayerIndex = -1; },
         "Invalid tile map foreground layer index"},
        {"hull before the foreground index",
         [](TileMap& map) {
             map.hull = nullptr;
             map.foregroundLayerIndex = 7;
         },
         "Invalid hull definition"},
        {"null layer", [](TileMap& map) { map.layers.push_back(nullptr); }, "Invalid tile map layer"},
        {"foreground layer without cells",
         [](TileMap& map) { map.layers[1] = std::make_shared<TileMapLayer>(); },
         "Invalid tile map foreground layer index"},
        {"docking state 3", [](TileMap& map) { map.dockingState = DockingState(3); }, "Invalid DockingState"},
        {"foreground index before the docking state",
         [](TileMap& map) {
             map.dockingState = DockingState(3);
             map.foregroundLayerIndex = 2;
         },
         "Invalid tile map foreground layer index"},
        {"room index past the rooms", [](TileMap& map) { map.layers[1]->cells[0] |= InRoom(2); },
         "Invalid tile map cell"},
        {"background room index past the rooms", [](TileMap& map) { map.layers[0]->cells[0] |= InRoom(31); },
         "Invalid tile map cell"},
        {"tile index past the tile set",
         [](TileMap& map) { map.layers[0]->cells[7] |= TileCell::kTileIndexMask; }, "Invalid tile map cell"},
        {"a bad cell in a layer the map names twice",
         [](TileMap& map) {
             // The layer stands in the list twice through one pointer, so the cell spoiled next is
             // bad in both places. Meeting a layer again must not let its cells go unchecked.
             map.layers.push_back(map.layers[0]);
             map.layers[0]->cells[1] |= InRoom(9);
         },
         "Invalid tile map cell"},
        {"docking state before the cells",
         [](TileMap& map) {
             map.dockingState = DockingState(3);
             map.layers[1]->cells[0] |= InRoom(2);
         },
         "Invalid DockingState"},
    };
    for (const Case& c : cases) {
        // A new ship for each case, because the change alters it in place.
        const auto ship = SampleShip();
        c.change(*ship);
        TileMap read(Random::GetGlobal());
        EXPECT_EQ(test::LoadError(Saved(*ship), read), c.message) << c.label;
    }

    const auto ship = SampleShip();
    Bytes newerVersion = Saved(*ship);
    // The entity's part comes first in the record, so its length is the offset of the map's own
    // version byte. The qualified call writes that part alone, without the map's fields.
    newerVersion[test::WrittenBytes([&](OutputArchive& out) { ship->Entity::Save(out); }).size()] = 1;
    TileMap read(Random::GetGlobal());
    EXPECT_EQ(test::LoadError(newerVersion, read), "Invalid version");

    // The objective zones "bridge" and "cargo" become two "bridge" entries.
    Bytes sameZoneTwice = Saved(*ship);
    // A string is stored as its length and then its characters: 5 for "cargo", 6 for "bridge". The
    // literals are split because a hex escape takes every hex digit that follows, and the c and a
    // of "cargo" or the b of "bridge" would become part of the number.
    const std::string cargo = "\x05"
                              "cargo";
    const std::string bridge = "\x06"
                               "bridge";
    const auto found = std::search(sameZoneTwice.begin(), sameZoneTwice.end(), cargo.begin(), cargo.end());
    ASSERT_NE(found, sameZoneTwice.end());
    // Kept as an offset, since erasing makes the iterator invalid. The swap lengthens the record
    // by one byte, 6 out and 7 in.
    const auto at = found - sameZoneTwice.begin();
    sameZoneTwice.erase(found, found + std::ptrdiff_t(cargo.size()));
    sameZoneTwice.insert(sameZoneTwice.begin() + at, bridge.begin(), bridge.end());
    EXPECT_EQ(test::LoadError(sameZoneTwice, read), "Duplicate key in map");
}

TEST_F(TileMapTest, EveryShortenedRecordFails)
{
    const Bytes bytes = Saved(*SampleShip());
    // Tries each length from 0 to one byte short of the whole. The reader must therefore need even
    // the last byte, and an optional field at the end of the record would break this test.
    for (size_t size = 0; size < bytes.size(); ++size) {
        TileMap read(Random::GetGlobal());
        EXPECT_NE(test::LoadError(Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(size)), read),
                  "(no error)")
            << size;
    }
}

// The map entity stands at tile (2, 1); its one layer lies at the map's tile (0, 0).
std::unique_ptr<TileMap> PlacedMap()
{
    auto map = test::GridTileMap({"#_.", ".H/", "..."});
    map->Body.SetPosition(fpVector2(240.0f, 60.0f));
    map->layers[0]->cells[4] |= InRoom(1);
    // A room that does not exist: the map has two, and the queries must cope with the index 7.
    // Index 5 in this 3 by 3 grid is the slope at (2, 1).
    map->layers[0]->cells[5] |= InRoom(7);
    map->rooms.push_back(RoomInfo());
    map->rooms[1].roomIndex = 1;
    return map;
}

TEST_F(TileMapTest, CellAndRoomQueriesConvertWorldTilesAndAnswerDefaultsOutside)
{
    auto map = PlacedMap();
    const uint32_t* cells = map->layers[0]->cells.data();
    EXPECT_EQ(map->GetCellWord(iVector2(2, 1)), cells[0]);
    // World tile (3, 2) minus the map's (2, 1) is (1, 1), and 1 + 1 * 3 is index 4.
    EXPECT_EQ(map->GetCellWord(iVector2(3, 2)), cells[4]);
    EXPECT_EQ(map->GetRoomIndex(iVector2(3, 2)), 1u);
    EXPECT_EQ(map->GetRoomAt(iVector2(3, 2)), &map->rooms[1]);
    // An index past the rooms falls back to the first room, as a tile outside the layer does
    // below.
    EXPECT_EQ(map->GetRoomAt(iVector2(4, 2)), &map->rooms[0]) << "room index 7 of two rooms";
    for (iVector2 outside : {iVector2(1, 1), iVector2(5, 1), iVector2(2, 0), iVector2(2, 4)}) {
        EXPECT_EQ(map->GetCellWord(outside), TileCell::kOutsideLayer);
        EXPECT_EQ(map->GetRoomIndex(outside), 0u);
        EXPECT_EQ(map->GetRoomAt(outside), &map->rooms[0]);
    }
    map->layers[0]->tileOffset = iVector2(1, 0);
    // The offset is taken off as well: 3 - 2 - 1 is column 0, while world column 2 now gives -1.
    EXPECT_EQ(map->GetCellWord(iVector2(3, 1)), cells[0]);
    EXPECT_EQ(map->GetCellWord(iVector2(2, 1)), TileCell::kOutsideLayer);

    // Saves may put a map or a layer anywhere; the conversion does not wrap around.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    map->layers[0]->tileOffset = iVector2(kMin, kMin);
    // The column would be 2147483647 - 2 + 2147483648 = 4294967293, which does not fit in 32 bits.
    EXPECT_EQ(map->GetCellWord(iVector2(kMax, kMax)), TileCell::kOutsideLayer);
    map->layers[0]->tileOffset = iVector2(0, 0);
    // 3e9 pixels is more than a 32-bit integer holds, though it is only tile 25000000 across and
    // 50000000 down. Taking that from the lowest tile number would overflow too.
    map->Body.SetPosition(fpVector2(3e9f, 3e9f));
    EXPECT_EQ(map->GetCellWord(iVector2(kMin, kMin)), TileCell::kOutsideLayer);
    EXPECT_EQ(map->GetCellAt(iVector2(kMin + 1, kMin + 1)), nullptr);
    EXPECT_EQ(map->QueryCellsAt(iVector2(kMin, kMin), 1, -1), nullptr);
}

TEST_F(TileMapTest, GraphNodesByLocalTileWorldTileAndPixel)
{
    auto map = PlacedMap();
    GraphNode* node = map->GetCell(iVector2(1, 2));
    ASSERT_NE(node, nullptr);
    // Local (1, 2) plus the map's tile (2, 1) is world (3, 3).
    EXPECT_EQ(map->GetCellAt(iVector2(3, 3)), node);
    // 120 / 120 is column 1, and 179.5 / 60 is 2.99, still row 2.
    EXPECT_EQ(map->GetCellAtPosition(fpVector2(240.0f + 120.0f, 60.0f + 179.5f)), node);
    // Half a pixel left of the map is -0.5, which must round down to column -1; cutting off the
    // fraction would give column 0 and a node.
    EXPECT_EQ(map->GetCellAtPosition(fpVector2(239.5f, 60.0f)), nullptr);
    EXPECT_EQ(map->GetCell(iVector2(3, 0)), nullptr);
    EXPECT_EQ(map->GetCell(iVector2(0, -1)), nullptr);
    EXPECT_EQ(map->TileToWorld(iVector2(1, 2)), fpVector2(360.0f, 180.0f));

    node->kindBits = 0x04;
    // World (3, 1) is two rows above the marked node. With -1 as the last argument the search goes
    // down the column and finds it; with 0 it looks no further than the tile given.
    EXPECT_EQ(map->QueryCellsAt(iVector2(3, 1), 1, -1), node);
    EXPECT_EQ(map->QueryCellsAt(iVector2(3, 1), 1, 0), nullptr);
    EXPECT_EQ(map->QueryCellsAt(iVector2(3, 3), 1, 0), node);
    EXPECT_EQ(map->QueryCellsAt(iVector2(3, 4), 1, -1), nullptr);

    // A new graph drops the old nodes' state.
    map->InitGraph();
    // Looked up again, because the earlier pointer was taken from the old graph.
    EXPECT_EQ(map->GetCell(iVector2(1, 2))->kindBits, 0);
}

TEST_F(TileMapTest, RectangleTestInPixels)
{
    const auto map = PlacedMap();
    struct Case
    {
        const char* label;
        fpRect rectangle;
        bool exactSlopes;
        bool expected;
    };
    // Map-local pixels; the map stands at (240, 60).
    const Case cases[] = {
        {"in the wall", {10, 10, 20, 20}, false, true},
        {"in the open", {250, 10, 20, 20}, false, false},
        {"on the ladder, which is not solid", {130, 70, 20, 20}, false, false},
        {"open half of the slope, exact", {250, 70, 20, 10}, true, false},
        {"open half of the slope, coarse", {250, 70, 20, 10}, false, true},
        {"solid half of the slope, exact", {340, 110, 10, 5}, true, true},
        {"left of the map", {-100, 10, 50, 20}, false, false},
    };
    for (const Case& c : cases) {
        const fpRect world(c.rectangle.x + 240.0f, c.rectangle.y + 60.0f, c.rectangle.width,
                           c.rectangle.height);
        EXPECT_EQ(map->TestRect(world, TileCell::kSolid, c.exactSlopes), c.expected) << c.label;
    }
}

} // namespace
} // namespace vek
