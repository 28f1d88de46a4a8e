/*
 * Checks three small helpers through their public calls: a grid of one-bit cells, a flood fill
 * that returns the bounds of a connected region, and the index of a number's highest set bit. The
 * grid tests write cells and read them back, then try coordinates and values just out of range.
 * The fill test turns a text map into a cell vector that the request refers to, so the marks left
 * by one fill are seen by the count and by the next fill.
 */
#include "engine/foundation/containers/BitGrid.h"
#include "engine/foundation/math/FloodFill.h"
#include "engine/foundation/math/FloorLog2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

TEST(BitGridTest, SetsAndClearsSingleBits)
{
    BitGrid grid(70, 3); // three words per row, the last partly used
    grid.Clear();
    // Columns 31 and 32 lie on either side of a word boundary, and 69 is the last column, in the
    // third word (69 / 32 = 2, remainder 5).
    const std::vector<std::pair<int, int>> cells = {{0, 0}, {31, 0}, {32, 1}, {69, 2}, {40, 2}};
    for (const auto& [x, y] : cells)
        grid.Set(x, y, 1);
    int count = 0;
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x)
            count += static_cast<int>(grid.Get(x, y));
    }
    // Counting the whole grid catches a write that also changes a neighbour, which reading back
    // just the five cells would miss.
    EXPECT_EQ(count, 5);
    for (const auto& [x, y] : cells)
        EXPECT_EQ(grid.Get(x, y), 1u) << x << "," << y;
    grid.Set(31, 0, 0);
    EXPECT_EQ(grid.Get(31, 0), 0u);
    EXPECT_EQ(grid.Get(0, 0), 1u);
    grid.Set(0, 0, 1); // setting a set bit keeps it set
    EXPECT_EQ(grid.Get(0, 0), 1u);
    grid.Clear();
    EXPECT_EQ(grid.Get(69, 2), 0u);
}

TEST(BitGridTest, CellsOutsideTheGridAreRefusedInEveryBuild)
{
    BitGrid grid(8, 8);
    grid.Clear();
    EXPECT_THROW(grid.Set(8, 0, 1), CheckReleaseError);
    EXPECT_THROW(grid.Set(0, 8, 1), CheckReleaseError);
    // The cell is inside the grid here; the value is refused, because a cell holds only 0 or 1.
    EXPECT_THROW(grid.Set(0, 0, 2), CheckReleaseError);
    EXPECT_THROW(grid.Get(0, -1), CheckReleaseError);
    EXPECT_THROW(grid.Get(-1, 0), CheckReleaseError);
    EXPECT_EQ(grid.Get(0, 0), 0u);
}

// Rows of '#' (1, a region member) and '.' (0).
std::vector<uint32_t> Cells(const std::vector<std::string>& rows)
{
    // Rows are appended one after another, so with six columns cell (x, y) lands at y * 6 + x.
    // Rows of unequal length would break that.
    std::vector<uint32_t> cells;
    for (const std::string& row : rows) {
        for (char c : row)
            cells.push_back(c == '#' ? 1u : 0u);
    }
    return cells;
}

TEST(FloodFillTest, BoundsOfTheRegion)
{
    const std::vector<std::string> map = {
        "##....",
        ".#..#.",
        "..#.##",
        "......",
    };
    struct Case
    {
        const char* name;
        int x;
        int y;
        bool eight;
        iRect bounds;
        int visited;
    };
    // Bounds are x, y, width, height. From (0, 0) the fill takes (0, 0), (1, 0) and (1, 1), hence
    // 2 by 2; the diagonal step to (2, 2) makes it 3 by 3. A start that fills nothing gives a 1 by
    // 1 rectangle at the start.
    const Case cases[] = {
        {"four neighbours stop at the diagonal", 0, 0, false, {0, 0, 2, 2}, 3},
        {"eight neighbours cross it", 0, 0, true, {0, 0, 3, 3}, 4},
        {"second region", 5, 2, false, {4, 1, 2, 2}, 3},
        {"start on an empty cell", 3, 3, false, {3, 3, 1, 1}, 0},
        {"start outside the grid", 9, -2, true, {9, -2, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> cells = Cells(map);
        FloodFillRequest request;
        request.startX = c.x;
        request.startY = c.y;
        request.width = 6;
        request.height = 4;
        request.eightNeighbours = c.eight;
        request.cells = cells;
        EXPECT_EQ(FloodFillBounds(request), c.bounds);
        // The fill marks each cell it takes with 2, in the caller's vector.
        EXPECT_EQ(std::count(cells.begin(), cells.end(), 2u), c.visited);
        // A second fill finds the region already visited.
        EXPECT_EQ(FloodFillBounds(request), iRect(c.x, c.y, 1, 1));
    }
}

TEST(FloorLog2Test, HighestSetBit)
{
    // Zero has no set bit and gives -1. Pairs such as 255 and 256 sit on either side of a power of
    // two.
    const std::pair<uint32_t, int> cases[] = {
        {0, -1},     {1, 0},           {2, 1},         {255, 7},          {256, 8},         {65535, 15},
        {65536, 16}, {0x00FFFFFF, 23}, {1u << 24, 24}, {0x80000000u, 31}, {0xFFFFFFFFu, 31}};
    for (const auto& [value, log] : cases)
        EXPECT_EQ(FloorLog2(value), log) << value;
}

} // namespace
} // namespace vek
