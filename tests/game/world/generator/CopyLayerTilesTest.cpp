/*
 * Copies small patch layers into a tile map layer and compares the packed cell words that come
 * out. Each test gets its own map of three columns and two rows, with a tileset built from the
 * inline list below, while the definition tables are loaded once for the suite. A patch cell picks
 * a mapping, the mapping names a tile and its flips, and the copy packs these into index and flag
 * bits. The last test covers telling light layers by name.
 */
#include "game/world/generator/LevelGenerator.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "game/world/tilemap/TileCell.h"

#include "../../../support/LogCapture.h"
#include "../../definitions/SampleBundle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Order matters: a cell stores the one-based position in this list, so wall is 2 and crossing 7. A
// tile inserted between them shifts the expected words.
const char* const kTiles = R"(<Tile Name="floor_up" Slope="FloorUp"/>
    <Tile Name="wall" Solid="true"/>
    <Tile Name="metal_wall" Solid="true" Material="metal"/>
    <Tile Name="glass_wall" Solid="true" Material="glass"/>
    <Tile Name="ladder" Special="ladder"/>
    <Tile Name="gone" Solid="true" Special="remove"/>
    <Tile Name="crossing" Special="slope_crossing"/>)";

class CopyLayerTiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The bundle goes away when this function returns, so the tables must be loaded within its
        // scope.
        test::SampleBundle bundle;
        DefinitionTableBase::LoadTablesOnce(3);
    }

    CopyLayerTiles()
    {
        map.tileset = std::make_shared<Tileset>("Tilesets/test.xml", std::string("<Tileset><Tiles>") +
                                                                         kTiles + "</Tiles></Tileset>");
        map.width = 3;
        map.height = 2;
        map.cells.assign(6, 0);
    }

    // A one-cell patch layer of that tile.
    static Patchset::Layer OneTile(const char* name, bool flipX = false, bool flipY = false)
    {
        Patchset::Layer layer;
        layer.size = {1, 1};
        layer.mappings = {{const_string_ref(name), flipX, flipY}};
        layer.tiles = {0};
        return layer;
    }

    TileMapLayer map;
};

TEST_F(CopyLayerTiles, CellWordOfEachKindOfTile)
{
    struct Case
    {
        const char* tile;
        bool flipX;
        bool flipY;
        uint32_t word;
    };
    // Flips change a slope's top bits too: 0xE0000000 plain, 0x60000000 flipped in x, 0x20000000
    // flipped both ways. The removed tile keeps its solid flags but gets index 0.
    const Case cases[] = {
        {"floor_up", false, false, 1 | 0xE0000000u},
        {"floor_up", true, false, 1 | TileCell::kFlipX | 0x60000000u},
        {"floor_up", true, true, 1 | TileCell::kFlipX | TileCell::kFlipY | 0x20000000u},
        {"wall", false, false, 2 | TileCell::kSolid | TileCell::kStopsProjectiles},
        {"metal_wall", false, false, 3 | TileCell::kSolid | TileCell::kStopsProjectiles},
        {"glass_wall", false, false, 4 | TileCell::kSolid},
        {"ladder", false, false, 5 | TileCell::kLadder},
        {"wall", true, false, 2 | TileCell::kFlipX | TileCell::kSolid | TileCell::kStopsProjectiles},
        {"gone", false, false, TileCell::kSolid | TileCell::kStopsProjectiles},
        {"crossing", false, false, 7 | TileCell::kSlopeCrossing},
    };
    for (const Case& c : cases) {
        map.cells.assign(6, 0);
        EXPECT_TRUE(LevelGenerator::CopyLayerTiles(OneTile(c.tile, c.flipX, c.flipY), map, {1, 1}));
        // Cells lie row by row, so offset (1, 1) is 1 * 3 + 1 = 4.
        EXPECT_EQ(map.cells[4], c.word) << c.tile << " x" << c.flipX << " y" << c.flipY;
    }
}

TEST_F(CopyLayerTiles, UnknownOrEmptyTileLeavesTheCell)
{
    for (const char* name : {"no_such_tile", ""}) {
        // A nonzero filler tells an untouched cell from one cleared to 0.
        map.cells.assign(6, 0x77);
        EXPECT_TRUE(LevelGenerator::CopyLayerTiles(OneTile(name), map, {0, 0}));
        EXPECT_EQ(map.cells[0], 0x77u) << name;
    }
}

TEST_F(CopyLayerTiles, CellOutsideTheLayerEndsTheCopyAndKeepsWhatWasWritten)
{
    Patchset::Layer layer;
    layer.size = {2, 1};
    layer.mappings = {{const_string_ref("wall"), false, false}};
    layer.tiles = {0, 0};
    // The second cell would wrap into the next row without the column check.
    EXPECT_FALSE(LevelGenerator::CopyLayerTiles(layer, map, {2, 0}));
    EXPECT_EQ(map.cells[2] & TileCell::kTileIndexMask, 2u);
    EXPECT_EQ(map.cells[3], 0u);
    // Each offset puts the very first cell outside: column -1, row -1, and row 2 of a map two rows
    // high.
    for (const iVector2 offset : {iVector2{-1, 0}, iVector2{0, -1}, iVector2{0, 2}})
        EXPECT_FALSE(LevelGenerator::CopyLayerTiles(layer, map, offset)) << offset.x << "," << offset.y;
}

TEST_F(CopyLayerTiles, MappingPastTheListLeavesTheCellAndLogsOncePerLayer)
{
    test::LogCapture log(LogChannel::kAssets);
    Patchset::Layer layer;
    layer.name = "Walls";
    layer.size = {3, 1};
    layer.mappings = {{const_string_ref("wall"), false, false}};
    // Only mapping 0 exists, so 5 and 9 are both out of range yet share one log line. The valid
    // cell between them shows that the copy goes on after a bad one.
    layer.tiles = {5, 0, 9};
    EXPECT_TRUE(LevelGenerator::CopyLayerTiles(layer, map, {0, 0}));
    EXPECT_EQ(map.cells[0], 0u);
    EXPECT_EQ(map.cells[1] & TileCell::kTileIndexMask, 2u);
    EXPECT_EQ(map.cells[2], 0u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(LightLayer, NamedByItsPrefix)
{
    // The match is case-sensitive and anchored at the start of the name.
    for (const auto& [name, light] : std::vector<std::pair<std::string, bool>>{
             {"Light", true}, {"Lights front", true}, {"light", false}, {"Walls Light", false}}) {
        Patchset::Layer layer;
        layer.name = name;
        EXPECT_EQ(LevelGenerator::IsLightLayer(layer), light) << name;
    }
}

} // namespace
} // namespace vek
