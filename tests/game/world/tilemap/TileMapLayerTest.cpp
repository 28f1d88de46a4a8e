/*
 * Checks a tile layer's saved record, its cell queries and its rectangle test, and the character
 * grids from which the tests build layers. Most record tests save a layer to bytes, change the
 * layer or the bytes where a failure is wanted, load them into another layer and compare the
 * fields or the error message. SampleLayer is the common input, a 4 by 3 grid with its other
 * fields set away from plain values.
 */
#include "game/world/tilemap/TileMapLayer.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/TileGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vek {
namespace {

using test::Bytes;

// Offset of the light flag in the record of a layer that has no tile set. It holds for that record
// only and has to follow any change to the fields written before the flag.
constexpr size_t kLightByteWithoutTileset = 30;

Bytes SavedLayer(const TileMapLayer& layer)
{
    return test::WrittenBytes([&](OutputArchive& out) { layer.Save(out); });
}

TileMapLayer SampleLayer()
{
    TileMapLayer layer = *test::GridLayer({"#..H", "_/\\o", "#^vD"});
    layer.depth = 0.5f;
    layer.pixelOffset = fpVector2(12.5f, -3.0f);
    layer.tileOffset = iVector2(4, -2);
    layer.light = true;
    // Cells are stored row by row, so index 5 of a layer 4 wide is tile (1, 1). The room number is
    // ORed in, which works because the grid leaves the room bits at 0.
    layer.cells[5] |= 3u << TileCell::kRoomIndexShift;
    SourceLayer source;
    source.roomNumber = 3;
    source.tilePosition = iVector2(1, 2);
    source.roomType = RoomType::Annex;
    layer.sourceLayers.push_back(source);
    return layer;
}

TEST(TileMapLayer, RecordReadsBackEqualAndWritesAgainByteForByte)
{
    const TileMapLayer layer = SampleLayer();
    const Bytes bytes = SavedLayer(layer);
    TileMapLayer read;
    ASSERT_EQ(test::LoadError(bytes, read), "(no error)");
    EXPECT_EQ(read.depth, layer.depth);
    EXPECT_EQ(read.pixelOffset, layer.pixelOffset);
    EXPECT_EQ(read.tileOffset, layer.tileOffset);
    EXPECT_EQ(read.width, 4);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.cells, layer.cells);
    EXPECT_TRUE(read.light);
    ASSERT_EQ(read.sourceLayers.size(), 1u);
    EXPECT_EQ(read.sourceLayers[0].roomNumber, 3);
    ASSERT_NE(read.tileset, nullptr);
    EXPECT_EQ(read.tileset->GetTiles().size(), layer.tileset->GetTiles().size());
    // Saving the copy again also covers what is not compared field by field, such as the source
    // layer's tile position and room type.
    EXPECT_EQ(SavedLayer(read), bytes);
}

TEST(TileMapLayer, LayersSharingATilesetShareItAgainWhenRead)
{
    const auto tileset = test::GridTileset();
    const auto back = test::GridLayer({"##"}, tileset);
    const auto front = test::GridLayer({"._"}, tileset);
    // Both layers go through one output archive and come back through one input archive. The
    // sharing is a matter of the whole archive, not of a single layer's record.
    const Bytes bytes = test::WrittenBytes([&](OutputArchive& out) {
        back->Save(out);
        front->Save(out);
    });
    InputArchive in = test::ArchiveOver(bytes);
    TileMapLayer readBack;
    TileMapLayer readFront;
    readBack.Load(in);
    readFront.Load(in);
    // Compares the pointers, so two equal but separate tile sets would fail.
    EXPECT_EQ(readBack.tileset, readFront.tileset);
    EXPECT_EQ(readFront.cells, front->cells);
}

TEST(TileMapLayer, LayerWithoutTilesetHasNoCellsInItsRecord)
{
    TileMapLayer layer;
    layer.width = 5;
    layer.height = 5;
    const Bytes bytes = SavedLayer(layer);
    // The size claims 25 cells, yet the record ends one byte after the light flag: 30 + 2 = 32
    // bytes.
    EXPECT_EQ(bytes.size(), kLightByteWithoutTileset + 2);
    TileMapLayer read;
    ASSERT_EQ(test::LoadError(bytes, read), "(no error)");
    EXPECT_TRUE(read.cells.empty());
    // A cell query has to cope with an empty cell array, whatever width and height say.
    EXPECT_EQ(read.GetCellWord(iVector2(0, 0)), TileCell::kOutsideLayer);
}

TEST(TileMapLayer, BadRecordsFailWithTheirMessageAndLeaveTheLayer)
{
    struct Case
    {
        const char* label;
        int32_t width;
        int32_t height;
        bool tileset;
        const char* message;
    };
    // None of these layers has cells. In the last case each side is within the limit, but the
    // record is far too short for their product, and it must fail on the size and not by running
    // out of bytes later.
    const Case cases[] = {
        {"width past the limit", TileMapLayer::kMaxSide + 1, 1, false, "Size invalid or out of range"},
        {"negative height", 1, -1, false, "Size invalid or out of range"},
        {"more cells than bytes", TileMapLayer::kMaxSide, TileMapLayer::kMaxSide, true,
         "Size invalid or out of range"},
    };
    for (const Case& c : cases) {
        TileMapLayer layer;
        layer.width = c.width;
        layer.height = c.height;
        if (c.tileset)
            layer.tileset = test::GridTileset();
        // The target starts out filled, so a width still at 4 shows that the failed load did not
        // overwrite it.
        TileMapLayer read = SampleLayer();
        EXPECT_EQ(test::LoadError(SavedLayer(layer), read), c.message) << c.label;
        EXPECT_EQ(read.width, 4) << c.label;
    }
}

TEST(TileMapLayer, BadBytesFailWithTheirMessage)
{
    Bytes badVersion = SavedLayer(TileMapLayer());
    // The version is the first byte of the record.
    badVersion[0] = 1;
    Bytes badBool = SavedLayer(TileMapLayer());
    // A bool is stored as 0 or 1; a 2 is refused, not read as true.
    badBool[kLightByteWithoutTileset] = 2;
    Bytes shortCells = SavedLayer(SampleLayer());
    shortCells.resize(shortCells.size() - 4);
    TileMapLayer read;
    EXPECT_EQ(test::LoadError(badVersion, read), "Invalid version");
    EXPECT_EQ(test::LoadError(badBool, read), "Invalid bool value");
    EXPECT_EQ(test::LoadError(shortCells, read), "Unexpected end of stream");
}

TEST(TileMapLayer, QueriesOutsideTheGridAnswerTheirDefaults)
{
    const TileMapLayer layer = SampleLayer();
    // The layer's own queries take tiles counted from its first cell. Its tileOffset of (4, -2)
    // plays no part, or (1, 1) would not find cell 5.
    EXPECT_EQ(layer.GetRoomIndex(iVector2(1, 1)), 3u);
    EXPECT_EQ(layer.GetCellWord(iVector2(3, 2)), layer.cells[11]);
    // One step past each of the four edges of the 4 by 3 grid.
    for (iVector2 outside : {iVector2(-1, 0), iVector2(4, 0), iVector2(0, -1), iVector2(0, 3)}) {
        EXPECT_EQ(layer.GetCellWord(outside), TileCell::kOutsideLayer);
        EXPECT_EQ(layer.GetRoomIndex(outside), 0u);
    }
}

TEST(TileMapLayer, RectangleOverlapsCellsOfTheMask)
{
    struct Case
    {
        const char* label;
        const char* row;
        float x, y, w, h;
        bool exactSlopes;
        bool expected;
    };
    // One row of cells; rectangles in tiles. A floor-up slope is solid below its rising diagonal, a
    // ceiling-down slope above its falling one.
    const Case cases[] = {
        {"wall", "#", 0.4f, 0.4f, 0.1f, 0.1f, false, true},
        {"empty", ".", 0.4f, 0.4f, 0.1f, 0.1f, false, false},
        {"open half of floor up, exact", "/", 0.1f, 0.1f, 0.1f, 0.1f, true, false},
        {"open half of floor up, coarse", "/", 0.1f, 0.1f, 0.1f, 0.1f, false, true},
        {"solid half of floor up", "/", 0.7f, 0.7f, 0.1f, 0.1f, true, true},
        {"open half of floor down", "\\", 0.8f, 0.1f, 0.1f, 0.1f, true, false},
        {"solid half of floor down", "\\", 0.1f, 0.8f, 0.1f, 0.1f, true, true},
        {"open half of ceiling up", "^", 0.8f, 0.8f, 0.1f, 0.1f, true, false},
        {"open half of ceiling down", "v", 0.1f, 0.8f, 0.1f, 0.1f, true, false},
        {"solid half of ceiling down", "v", 0.8f, 0.1f, 0.1f, 0.1f, true, true},
        {"left of the layer", "#", -3.0f, 0.0f, 1.0f, 0.5f, false, false},
        {"below the layer", "#", 0.0f, 2.0f, 0.5f, 0.5f, false, false},
        {"not a number", "#", std::nanf(""), 0.0f, 0.5f, 0.5f, false, false},
    };
    for (const Case& c : cases) {
        const TileMapLayer layer = *test::GridLayer({c.row});
        EXPECT_EQ(layer.OverlapsCells(c.x, c.y, c.w, c.h, TileCell::kSolid, c.exactSlopes), c.expected)
            << c.label;
    }
}

TEST(TileGrid, CharactersGiveTheTileCopysCellWords)
{
    const TileMapLayer layer = *test::GridLayer({"#H/vo"});
    // The tile index depends on the tile set, so it is masked off before the flags are compared.
    EXPECT_EQ(layer.cells[0] & ~TileCell::kTileIndexMask, TileCell::kSolid | TileCell::kStopsProjectiles);
    EXPECT_EQ(layer.cells[1] & TileCell::kLadder, TileCell::kLadder);
    EXPECT_EQ(layer.cells[2] & TileCell::kSlopeMask, 0xE0000000u);
    EXPECT_EQ(layer.cells[3] & TileCell::kSlopeMask, 0xA0000000u);
    EXPECT_EQ(layer.cells[4] & TileCell::kHoleOrNoFog, TileCell::kHoleOrNoFog);
}

} // namespace
} // namespace vek
