#include "game/visual/passes/FogPieces.h"

#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vek {
namespace {

using FogCellBits::kCorner;
using FogCellBits::kMarked;
using FogCellBits::kNoHalves;
constexpr uint32_t kOutside = TileCell::kOutsideHull;

// '.' unexplored, 'm' explored, 'o' outside the hull, 'n' keeps its fog whole, 'c' takes diagonals,
// '0' to '7' the slope bits 29 to 31 of an unexplored cell, 'C' a corner cell with slope 1.
uint32_t WordOf(char symbol)
{
    switch (symbol) {
    case 'm':
        return kMarked;
    case 'o':
        return kOutside;
    case 'n':
        return kNoHalves;
    case 'c':
        return kCorner;
    case 'C':
        return kCorner | 1u << 29;
    default:
        return symbol >= '0' && symbol <= '7' ? uint32_t(symbol - '0') << 29 : 0u;
    }
}

// A layer from rows of symbols (all as long as the first), its cell vector cut to keep words when not 0.
TileMapLayer LayerOf(const std::vector<std::string>& rows, size_t keep = 0)
{
    TileMapLayer layer;
    layer.height = int32_t(rows.size());
    layer.width = rows.empty() ? 0 : int32_t(rows[0].size());
    for (const std::string& row : rows)
        for (const char symbol : row)
            layer.cells.push_back(WordOf(symbol));
    if (keep != 0)
        layer.cells.resize(keep);
    return layer;
}

// One line per cell with a piece: "x,y shape left right corner".
std::string Describe(int32_t x, int32_t y, const FogPiece& piece)
{
    std::ostringstream out;
    out << x << ',' << y << ' ' << int(piece.shape);
    if (piece.shape == FogPiece::kHalves)
        out << ' ' << piece.leftClosed << piece.rightClosed;
    if (piece.shape == FogPiece::kDiagonal)
        out << ' ' << int(piece.corner);
    return out.str();
}

std::vector<std::string> RowPieces(const TileMapLayer& layer, const iRect& cells)
{
    std::vector<std::string> pieces;
    const FogRows rows(layer, cells);
    for (int32_t y = cells.y; y < cells.y + cells.height; ++y)
        rows.ForEach(y, [&](int32_t x, const FogPiece& piece) { pieces.push_back(Describe(x, y, piece)); });
    return pieces;
}

// The yardstick: every cell of the rectangle read neighbour by neighbour.
std::vector<std::string> CellPieces(const TileMapLayer& layer, const iRect& cells)
{
    std::vector<std::string> pieces;
    for (int32_t y = cells.y; y < cells.y + cells.height; ++y)
        for (int32_t x = cells.x; x < cells.x + cells.width; ++x)
            if (const FogPiece piece = ClassifyFogCell(layer, x, y); piece.shape != FogPiece::kNone)
                pieces.push_back(Describe(x, y, piece));
    return pieces;
}

struct Layout
{
    const char* name;
    std::vector<std::string> rows;
    // Past the layer's edges where the case says so.
    iRect cells;
    size_t keep = 0;
};

// A row of width cells, explored at the given columns.
std::string RowMarkedAt(size_t width, const std::vector<size_t>& columns)
{
    std::string row(width, '.');
    for (const size_t column : columns)
        row[column] = 'm';
    return row;
}

std::vector<Layout> Layouts()
{
    const std::string wide(130, '.');
    const std::vector<std::string> room = {
        "..........", "...3..7...", "..mmmmmm..", ".cmmmmmmC.", "..mm1mm5..", "n.........", "..n.c.....",
    };
    return {
        {"NoMarks", {"....", "....", "...."}, iRect(0, 0, 4, 3)},
        {"ExploredRoomWithSlopesAndCorners", room, iRect(0, 0, 10, 7)},
        {"RectanglePastEveryEdge", room, iRect(-3, -4, 16, 15)},
        {"RectangleFarOutside", room, iRect(20, 12, 5, 3)},
        {"ShortCellVector", room, iRect(-1, -1, 12, 9), 37},
        {"ExploredEdgesOfTheLayer", {"m...m", ".....", "....m", "m....", "....."}, iRect(0, 0, 5, 5)},
        {"OutsideTheHullIsNotExplored", {"ooooo", "o...o", "o.m.o", "ooooo"}, iRect(0, 0, 5, 4)},
        {"MarksAtAWordBoundary",
         {wide, RowMarkedAt(130, {62}), RowMarkedAt(130, {64}), wide, RowMarkedAt(130, {0, 127, 129}), wide},
         iRect(0, 0, 130, 6)},
        {"RectangleEndingAtAWordBoundary", {wide, RowMarkedAt(130, {63, 64, 65}), wide}, iRect(1, 0, 64, 3)},
        {"SixtyTwoColumnsFillOneWordWithTheirNeighbours",
         {std::string(62, '.'), RowMarkedAt(62, {0, 61}), std::string(62, '.')},
         iRect(0, 0, 62, 3)},
        {"OneColumnInAWideLayer",
         {wide, RowMarkedAt(130, {63}), RowMarkedAt(130, {65}), wide},
         iRect(64, -2, 1, 8)},
        {"EmptyRectangle", room, iRect(2, 2, 0, 3)},
    };
}

class FogRowsLayoutTest : public ::testing::TestWithParam<Layout>
{
};

TEST_P(FogRowsLayoutTest, GivesEachCellThePieceItsNeighboursGive)
{
    const Layout& layout = GetParam();
    const TileMapLayer layer = LayerOf(layout.rows, layout.keep);
    EXPECT_EQ(RowPieces(layer, layout.cells), CellPieces(layer, layout.cells));
}

INSTANTIATE_TEST_SUITE_P(Fog, FogRowsLayoutTest, ::testing::ValuesIn(Layouts()),
                         [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

// Every bit the pieces read, mixed at random over layers from one to three words wide, with rectangles
// past the edges; some layers sparsely explored, so that most cells are settled by the masks alone.
TEST(FogRowsTest, AgreesWithTheCellByCellReadingOnRandomLayers)
{
    std::mt19937 random(8011);
    const uint32_t bits[] = {kMarked, kOutside, kNoHalves, kCorner, 1u << 29, 2u << 29, 4u << 29};
    for (int trial = 0; trial < 400; ++trial) {
        TileMapLayer layer;
        layer.width = std::uniform_int_distribution<int32_t>(1, 140)(random);
        layer.height = std::uniform_int_distribution<int32_t>(1, 9)(random);
        const double density = trial % 2 == 0 ? 0.02 : 0.3;
        std::bernoulli_distribution set(density);
        for (int32_t i = 0; i < layer.width * layer.height; ++i) {
            uint32_t word = 0;
            for (const uint32_t bit : bits)
                if (set(random))
                    word |= bit;
            layer.cells.push_back(word);
        }
        std::uniform_int_distribution<int32_t> edge(-3, 3);
        const int32_t x0 = edge(random), y0 = edge(random);
        const iRect cells(x0, y0, layer.width - x0 + edge(random), layer.height - y0 + edge(random));
        ASSERT_EQ(RowPieces(layer, cells), CellPieces(layer, cells))
            << "trial " << trial << ", " << layer.width << " x " << layer.height;
    }
}

} // namespace
} // namespace vek
