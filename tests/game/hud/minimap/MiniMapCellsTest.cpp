/*
 * Pins down how a minimap cell is painted and how large the cells are drawn, using two tables of
 * cases. PaintFor takes a cell's word with its neighbours and yields a texture with its mirroring;
 * CellSizeFor takes the map's size in cells and the target's size in pixels. Neither test needs a
 * world or a device, so a changed rule shows up as one named or measured case.
 */
#include "game/hud/minimap/MiniMapCells.h"

#include "game/world/tilemap/TileCell.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using MiniMapCells::CellSize;
using MiniMapCells::Look;
using MiniMapCells::Neighbourhood;
using MiniMapCells::Paint;

constexpr uint32_t kOut = TileCell::kOutsideHull;
constexpr uint32_t kSeen = TileCell::kHoleOrNoFog;
constexpr uint32_t kWall = TileCell::kStopsProjectiles;
constexpr uint32_t kFloor = TileCell::kSolid;
constexpr uint32_t kLadder = TileCell::kLadder;
constexpr uint32_t kSlope = TileCell::kSlope;
constexpr uint32_t kRising = TileCell::kSlopeRising;
constexpr uint32_t kFloorSlope = TileCell::kFloorSlope;

TEST(MiniMapCellsTest, ACellsWordAndNeighboursPickItsTextureAndMirroring)
{
    struct Case
    {
        const char* name;
        // The cell's own word comes first, then the words above, left, right and below, and last
        // whether the cell lies on the edge. The order can be read from the outside cases, where
        // zero marks an inside neighbour.
        Neighbourhood cell;
        Paint paint;
    };
    // Fog is settled first: with nothing revealed nearby the cell is Filled, even if it holds a
    // ladder. Once seen, ladder wins over wall and wall over platform. In the slope rows mirrorX
    // goes with kRising and mirrorY with a missing kFloorSlope. An outside cell gets a slope when
    // exactly two adjoining sides are inside: mirrorX if one is the right, mirrorY if one is
    // above. One, three or no inside sides give the default Paint.
    const Case cases[] = {
        {"unexplored inside, all around", {0, 0, 0, 0, 0, false}, {Look::Filled}},
        {"unexplored wall", {kWall, 0, 0, 0, 0, false}, {Look::Filled}},
        {"unexplored ladder", {kLadder, 0, 0, 0, 0, false}, {Look::Filled}},
        {"unexplored on the edge reads its word", {0, 0, 0, 0, 0, true}, {Look::Inner}},
        {"revealed room", {kSeen, 0, 0, 0, 0, false}, {Look::Inner}},
        {"beside a revealed cell", {0, kSeen, 0, 0, 0, false}, {Look::Inner}},
        {"beside the outside", {kWall, 0, 0, kOut, 0, false}, {Look::Filled}},
        {"ladder before wall", {kSeen | kLadder | kWall, 0, 0, 0, 0, false}, {Look::Ladder}},
        {"wall before platform", {kSeen | kWall | kFloor, 0, 0, 0, 0, false}, {Look::Filled}},
        {"platform", {kSeen | kFloor, 0, 0, 0, 0, false}, {Look::Platform}},
        {"ceiling slope falling",
         {kSeen | kWall | kSlope, 0, 0, 0, 0, false},
         {Look::SlopeInner, false, true}},
        {"floor slope rising",
         {kSeen | kWall | kSlope | kFloorSlope | kRising, 0, 0, 0, 0, false},
         {Look::SlopeInner, true, false}},
        {"platform slope", {kSeen | kFloor | kSlope | kFloorSlope, 0, 0, 0, 0, false}, {Look::SlopePlatform}},
        {"outside, inside above and left", {kOut, 0, 0, kOut, kOut, false}, {Look::SlopeOuter, false, true}},
        {"outside, inside below and right", {kOut, kOut, kOut, 0, 0, false}, {Look::SlopeOuter, true, false}},
        {"outside, inside below and left", {kOut, kOut, 0, kOut, 0, false}, {Look::SlopeOuter, false, false}},
        {"outside, all outside", {kOut, kOut, kOut, kOut, kOut, false}, {}},
        {"outside, inside above and below", {kOut, 0, 0, kOut, 0, false}, {}},
        {"outside, inside left and right", {kOut, 0, 0, 0, kOut, false}, {}},
        {"outside, only one side inside", {kOut, 0, kOut, kOut, kOut, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Paint paint = MiniMapCells::PaintFor(c.cell);
        EXPECT_EQ(paint.look, c.paint.look);
        EXPECT_EQ(paint.mirrorX, c.paint.mirrorX);
        EXPECT_EQ(paint.mirrorY, c.paint.mirrorY);
    }
}

TEST(MiniMapCellsTest, TheLargestCellSizeThatFitsTheTargetIsUsed)
{
    struct Case
    {
        iVector2 cells;
        CellSize size;
    };
    const iVector2 target(1536, 768);
    // Each axis is sized by itself, from 18 x 9 texels divided by a whole scale. 85 columns take
    // 85 * 18 = 1530 of 1536, but 86 would take 1548, so the width halves to 9 and imageScale.x
    // becomes 2. Vertically 85 * 9 = 765 fits 768 and 86 * 9 = 774 does not. At 171 cells even the
    // halves are too big (171 * 9 = 1539), which gives thirds.
    const Case cases[] = {
        {{85, 85}, {{18.0f, 9.0f}, {1.0f, 1.0f}}},  {{86, 85}, {{9.0f, 9.0f}, {2.0f, 1.0f}}},
        {{85, 86}, {{18.0f, 4.5f}, {1.0f, 2.0f}}},  {{170, 170}, {{9.0f, 4.5f}, {2.0f, 2.0f}}},
        {{171, 171}, {{6.0f, 3.0f}, {3.0f, 3.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells.x << " x " << c.cells.y);
        const CellSize size = MiniMapCells::CellSizeFor(c.cells, target);
        EXPECT_EQ(size.texels, c.size.texels);
        EXPECT_EQ(size.imageScale, c.size.imageScale);
        EXPECT_LE(static_cast<float>(c.cells.x) * size.texels.x, 1536.0f) << "the image fits";
    }
}

} // namespace
} // namespace vek
