/*
 * Checks which piece of fog a cell gets from the marks, flags and slopes around it, and then the
 * quads drawn from such pieces. A table case is a Neighbourhood, which LayerOf turns into a 5 x 5
 * layer whose middle cell ClassifyFogCell reads. The drawing tests reuse LayerOf, begin the
 * fixture's batch, call DrawFogCells and read quads and commands back. The texture of a command
 * tells which tile was taken.
 */
#include "game/visual/passes/FogTiles.h"

#include "engine/graphics/batches/QuadBatch.h"
#include "game/visual/TextureRef.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using FogCellBits::kCorner;
using FogCellBits::kMarked;
using FogCellBits::kNoHalves;
constexpr uint32_t kOutside = TileCell::kOutsideHull;

// The value goes into bits 29 to 31, so it must be 0 to 7: Slope(5) is 0xA0000000, while Slope(8)
// would be shifted out to 0 and leave a cell without a slope.
uint32_t Slope(uint32_t value)
{
    return value << 29;
}

// A 5 x 5 neighbourhood around the cell at (2, 2), cells named by their offset from it.
struct Neighbourhood
{
    const char* name;
    // Offsets are column first, then row, and rows grow downwards, so {0, -1} is the cell above.
    std::map<std::pair<int, int>, uint32_t> cells;
    FogPiece::Shape shape;
    // The two sides are compared only for kHalves and the corner only for kDiagonal, so cases of
    // another shape can leave these defaults.
    bool leftClosed = false;
    bool rightClosed = false;
    FogPiece::Corner corner = FogPiece::kDownRight;
};

TileMapLayer LayerOf(const Neighbourhood& hood)
{
    TileMapLayer layer;
    layer.width = 5;
    layer.height = 5;
    layer.cells.assign(25, 0u);
    // Offsets must stay within -2 to 2. (-1, -2) gives column 1 of row 0, index 1; a column offset
    // of 3 would land on the first cell of the next row, or past the vector in the last row.
    for (const auto& [at, word] : hood.cells)
        layer.cells[size_t((at.first + 2) + (at.second + 2) * 5)] = word;
    return layer;
}

class FogNeighbourhoodTest : public ::testing::TestWithParam<Neighbourhood>
{
};

TEST_P(FogNeighbourhoodTest, GivesItsPiece)
{
    const Neighbourhood& hood = GetParam();
    const FogPiece piece = ClassifyFogCell(LayerOf(hood), 2, 2);
    EXPECT_EQ(piece.shape, hood.shape);
    if (piece.shape == FogPiece::kHalves) {
        EXPECT_EQ(piece.leftClosed, hood.leftClosed);
        EXPECT_EQ(piece.rightClosed, hood.rightClosed);
    }
    if (piece.shape == FogPiece::kDiagonal) {
        EXPECT_EQ(piece.corner, hood.corner);
    }
}

// A mark two rows away counts through a slope between: with Slope(3) at (-1, -1), the mark at (-1,
// -2) closes the left side, and without that mark the fog stays full. This reach is why the layer
// needs two rows above and below the cell. A mark straight above or below, or closed sides left
// and right, leaves no piece. A diagonal needs kCorner, a single closed corner and a fitting slope
// above or below; when the flag or the slope is missing, the same mark gives halves.
const Neighbourhood kNeighbourhoods[] = {
    {"NoMarksAnywhere", {}, FogPiece::kFull},
    {"ExploredItself", {{{0, 0}, kMarked}}, FogPiece::kNone},
    {"OutsideItself", {{{0, 0}, kOutside}}, FogPiece::kNone},
    {"MarkedAbove", {{{0, -1}, kMarked}}, FogPiece::kNone},
    {"MarkedBelow", {{{0, 1}, kMarked}}, FogPiece::kNone},
    {"MarkedOnBothSides", {{{-1, 0}, kMarked}, {{1, 0}, kMarked}}, FogPiece::kNone},
    {"MarkedCornersOnBothSides", {{{-1, -1}, kMarked}, {{1, 1}, kMarked}}, FogPiece::kNone},
    {"MarkedLeft", {{{-1, 0}, kMarked}}, FogPiece::kHalves, true, false},
    {"MarkedRight", {{{1, 0}, kMarked}}, FogPiece::kHalves, false, true},
    {"MarkedDownLeftCorner", {{{-1, 1}, kMarked}}, FogPiece::kHalves, true, false},
    {"OutsideLeftIsNotMarked", {{{-1, 0}, kOutside}}, FogPiece::kFull},
    {"NoHalvesBesideAMark", {{{0, 0}, kNoHalves}, {{-1, 0}, kMarked}}, FogPiece::kNone},
    {"ClosedSideUnderANoHalvesCell", {{{0, -1}, kNoHalves}, {{1, 0}, kMarked}}, FogPiece::kNone},
    {"RisingSlopeUpLeftUnderAMark",
     {{{-1, -1}, Slope(3)}, {{-1, -2}, kMarked}},
     FogPiece::kHalves,
     true,
     false},
    {"RisingSlopeUpLeftAlone", {{{-1, -1}, Slope(3)}}, FogPiece::kFull},
    {"SlopeDownLeftOverAMark", {{{-1, 1}, Slope(1)}, {{-1, 2}, kMarked}}, FogPiece::kHalves, true, false},
    {"SlopeDownLeftAlone", {{{-1, 1}, Slope(1)}}, FogPiece::kFull},
    {"SlopeUpRightUnderAMark", {{{1, -1}, Slope(7)}, {{1, -2}, kMarked}}, FogPiece::kHalves, false, true},
    {"SlopeDownRightOverAMark", {{{1, 1}, Slope(5)}, {{1, 2}, kMarked}}, FogPiece::kHalves, false, true},
    {"DiagonalDownRight",
     {{{0, 0}, kCorner}, {{1, 1}, kMarked}, {{0, 1}, Slope(1)}},
     FogPiece::kDiagonal,
     false,
     false,
     FogPiece::kDownRight},
    {"DiagonalDownLeft",
     {{{0, 0}, kCorner}, {{-1, 1}, kMarked}, {{0, 1}, Slope(5)}},
     FogPiece::kDiagonal,
     false,
     false,
     FogPiece::kDownLeft},
    {"DiagonalUpRight",
     {{{0, 0}, kCorner}, {{1, -1}, kMarked}, {{0, -1}, Slope(3)}},
     FogPiece::kDiagonal,
     false,
     false,
     FogPiece::kUpRight},
    {"DiagonalUpLeft",
     {{{0, 0}, kCorner}, {{-1, -1}, kMarked}, {{0, -1}, Slope(1)}},
     FogPiece::kDiagonal,
     false,
     false,
     FogPiece::kUpLeft},
    {"DiagonalUpLeftThroughTheSlopeAbove",
     {{{0, 0}, kCorner}, {{0, -1}, Slope(7)}, {{0, -2}, kMarked}},
     FogPiece::kDiagonal,
     false,
     false,
     FogPiece::kUpLeft},
    {"CornerWithoutASlopeBeside", {{{0, 0}, kCorner}, {{1, 1}, kMarked}}, FogPiece::kHalves, false, true},
    {"TwoCornersAreNoDiagonal",
     {{{0, 0}, kCorner}, {{0, -1}, Slope(7)}, {{0, -2}, kMarked}, {{1, -1}, kMarked}},
     FogPiece::kHalves,
     false,
     true},
    {"CornerMarkWithoutTheCornerFlag",
     {{{1, 1}, kMarked}, {{0, 1}, Slope(1)}},
     FogPiece::kHalves,
     false,
     true},
};

// The case's name becomes part of the test's name, so it must be unique in the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Fog, FogNeighbourhoodTest, ::testing::ValuesIn(kNeighbourhoods),
                         [](const ::testing::TestParamInfo<Neighbourhood>& info) { return info.param.name; });

TEST(FogCellTest, CellsOutsideTheLayerReadAsUnmarked)
{
    TileMapLayer layer;
    layer.width = 1;
    layer.height = 1;
    layer.cells = {kMarked};
    EXPECT_EQ(FogCell(layer, 0, 0), kMarked);
    EXPECT_EQ(FogCell(layer, -1, 0), 0u);
    EXPECT_EQ(FogCell(layer, 0, 1), 0u);
    // The cell asked for lies outside the layer itself and is still classified: it reads as
    // unexplored, and its left neighbour (0, 0) is marked, which closes one side.
    EXPECT_EQ(ClassifyFogCell(layer, 1, 0).shape, FogPiece::kHalves) << "right of the explored cell";
}

// Each fog tile with its own texture, so that a quad names the tile it took.
class FogQuadsTest : public ::testing::Test
{
protected:
    FogQuadsTest()
    {
        for (size_t i = 0; i < m_tiles.size(); ++i) {
            m_tiles[i].texture.physical = std::make_shared<PhysicalTexture>();
            m_tiles[i].texture.physical->glName = uint32_t(i + 1);
            m_tiles[i].left = 0.0f;
            m_tiles[i].top = 0.0f;
            m_tiles[i].right = 1.0f;
            m_tiles[i].bottom = 1.0f;
        }
        // Index 3 becomes diagonals[1], the tile expected for the down-left corner. With left and
        // right exchanged its u runs from 1 to 0, which shows that a quad takes the tile's own
        // coordinates.
        std::swap(m_tiles[3].left, m_tiles[3].right);
        // The set keeps bare pointers into m_tiles, so the array must live, unmoved, for as long
        // as the set is used.
        m_set.soft = &m_tiles[0];
        m_set.halfSoft = &m_tiles[1];
        for (size_t i = 0; i < 4; ++i)
            m_set.diagonals[i] = &m_tiles[2 + i];
    }

    QuadBatch m_batch{64};
    std::array<TextureRef, 6> m_tiles;
    FogTileSet m_set;
};

// Cells are 120 x 60. The cell at (2, 2) spans x 240 to 360 and its quad 210 to 390, a quarter
// cell more on both sides; in y it spans 120 to 180 and the quad 90 to 210, half a cell more. The
// origin (1000, 500) is added to these.
TEST_F(FogQuadsTest, AFullQuadIsOneAndAHalfCellsWideAndTwoHighAroundItsCell)
{
    TileMapLayer layer = LayerOf({"", {}, FogPiece::kFull});
    m_batch.Begin(1, fpMatrix4::Identity());
    DrawFogCells(m_batch, layer, iRect(2, 2, 1, 1), fpVector2(1000, 500), 7.0f, m_set);
    ASSERT_EQ(m_batch.GetQuadCount(), 1);
    const CommonQuad& quad = m_batch.GetQuad(0);
    EXPECT_FLOAT_EQ(quad.vertices[0].x, 1000 + 1.75f * 120);
    EXPECT_FLOAT_EQ(quad.vertices[0].y, 500 + 1.5f * 60);
    EXPECT_FLOAT_EQ(quad.vertices[3].x, 1000 + 3.25f * 120);
    EXPECT_FLOAT_EQ(quad.vertices[3].y, 500 + 3.5f * 60);
    EXPECT_FLOAT_EQ(quad.vertices[3].z, 7.0f);
    EXPECT_EQ(quad.vertices[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(m_batch.GetCommands().at(0).texture, m_tiles[0].texture.physical);
}

// The mark on the left moves the left edge from 210 to 270, while the right edge stays at 390 as
// in the full quad.
TEST_F(FogQuadsTest, AHalfQuadCoversTheOpenSideOnly)
{
    TileMapLayer layer = LayerOf({"", {{{-1, 0}, kMarked}}, FogPiece::kHalves});
    m_batch.Begin(1, fpMatrix4::Identity());
    DrawFogCells(m_batch, layer, iRect(2, 2, 1, 1), fpVector2(), 0.0f, m_set);
    ASSERT_EQ(m_batch.GetQuadCount(), 1);
    EXPECT_FLOAT_EQ(m_batch.GetQuad(0).vertices[0].x, 2.25f * 120);
    EXPECT_FLOAT_EQ(m_batch.GetQuad(0).vertices[3].x, 3.25f * 120);
    EXPECT_EQ(m_batch.GetCommands().at(0).texture, m_tiles[1].texture.physical);
}

TEST_F(FogQuadsTest, ADiagonalTakesItsCornersMirroredCopy)
{
    TileMapLayer layer =
        LayerOf({"", {{{0, 0}, kCorner}, {{-1, 1}, kMarked}, {{0, 1}, Slope(5)}}, FogPiece::kDiagonal});
    m_batch.Begin(1, fpMatrix4::Identity());
    DrawFogCells(m_batch, layer, iRect(2, 2, 1, 1), fpVector2(), 0.0f, m_set);
    ASSERT_EQ(m_batch.GetQuadCount(), 1);
    EXPECT_EQ(m_batch.GetCommands().at(0).texture, m_tiles[3].texture.physical);
    EXPECT_FLOAT_EQ(m_batch.GetQuad(0).vertices[0].u, 1.0f) << "left and right exchanged";
    EXPECT_FLOAT_EQ(m_batch.GetQuad(0).vertices[3].u, 0.0f);
}

// The range starts at (1, 1) and is three cells wide, so quad 1 belongs to cell (2, 1) and quad 3
// to cell (1, 2). Their edges start a quarter cell left of column 2 and half a cell above row 2.
TEST_F(FogQuadsTest, ALayerWithoutMarksIsFoggedOnEveryCellInRangeInRowOrder)
{
    TileMapLayer layer = LayerOf({"", {}, FogPiece::kFull});
    m_batch.Begin(1, fpMatrix4::Identity());
    DrawFogCells(m_batch, layer, iRect(1, 1, 3, 2), fpVector2(), 0.0f, m_set);
    ASSERT_EQ(m_batch.GetQuadCount(), 6);
    EXPECT_FLOAT_EQ(m_batch.GetQuad(1).vertices[0].x, 1.75f * 120) << "the second of the first row";
    EXPECT_FLOAT_EQ(m_batch.GetQuad(3).vertices[0].y, 1.5f * 60) << "the first of the second row";
}

} // namespace
} // namespace vek
