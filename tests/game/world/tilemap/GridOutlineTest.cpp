/*
 * Tests the tracing of outlines around the filled cells of a grid. Grids are drawn as rows of
 * characters, turned into cell values by a helper, traced, and compared with contours written by
 * hand. Closed loops may start at any point, whereas open contours must match point for point.
 * Contours are listed in a fixed order, so results are compared index by index.
 */
#include "game/world/tilemap/GridOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

using Contour = std::vector<fpVector2>;

// '.' empty, '#' outlined full cell, '2' filled but not outlined, 'x' outlined cell of shape 0x200,
// 'a' 'b' 'c' 'd' the triangles filling the lower right, lower left, upper right and upper left half.
OutlineGrid Grid(const std::vector<std::string>& rows, uint16_t outside = 0, float cellWidth = 1.0f,
                 float cellHeight = 1.0f)
{
    OutlineGrid grid;
    grid.height = int32_t(rows.size());
    // The width comes from the first row, and the cells are stored row after row, so all rows need
    // the same length.
    grid.width = rows.empty() ? 0 : int32_t(rows[0].size());
    grid.cellWidth = cellWidth;
    grid.cellHeight = cellHeight;
    grid.outsideCell = outside;
    // A symbol's place in this string picks its value from the array below. The two must stay in
    // step, and a symbol missing here would index outside the array.
    const std::string symbols = ".#2xabcd";
    const uint16_t values[] = {0, 0x001, 0x002, 0x201, 0x101, 0x301, 0x501, 0x701};
    for (const std::string& row : rows)
        for (char symbol : row)
            grid.cells.push_back(values[symbols.find(symbol)]);
    return grid;
}

std::vector<Contour> Trace(const OutlineGrid& grid)
{
    std::vector<Contour> contours;
    TraceGridOutline(grid, contours);
    return contours;
}

bool SamePoint(const fpVector2& a, const fpVector2& b)
{
    return a.EqualsWithin(b, 1e-4f);
}

bool SamePoints(const Contour& a, const Contour& b)
{
    // The sizes are compared first because std::equal reads as many points from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SamePoint);
}

// A closed contour repeats its first point; any point may come first.
bool SameLoop(const Contour& actual, const Contour& loop)
{
    // The size test also guards front and back: it only passes when there is at least the closing
    // point.
    if (actual.size() != loop.size() + 1 || !SamePoint(actual.front(), actual.back()))
        return false;
    // The repeated last point is dropped before rotating, or it would end up in the middle of the
    // ring.
    Contour ring(actual.begin(), actual.end() - 1);
    for (size_t shift = 0; shift < ring.size(); ++shift) {
        if (SamePoints(ring, loop))
            return true;
        // Tries every starting point but never reverses the ring, so a loop running the other way
        // does not match.
        std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    }
    return false;
}

std::string Describe(const std::vector<Contour>& contours)
{
    std::string text;
    for (const Contour& contour : contours) {
        text += "[";
        for (const fpVector2& p : contour)
            text += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        text += " ]";
    }
    return text;
}

TEST(GridOutline, SingleCellStartsWithItsLeftSideInWorldUnits)
{
    // The cell in column 2, row 3 covers x 240 to 360 and y 180 to 240 with cells of 120 by 60.
    // The contour starts at its lower left corner and goes up the left side first.
    const auto contours = Trace(Grid({".....", ".....", ".....", "..#..", "....."}, 0, 120.0f, 60.0f));
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_TRUE(SamePoints(contours[0], {{240, 240}, {240, 180}, {360, 180}, {360, 240}, {240, 240}}))
        << Describe(contours);
}

TEST(GridOutline, ClosedContours)
{
    struct Case
    {
        const char* label;
        std::vector<std::string> rows;
        // Loops are written without the closing point, which SameLoop expects only in the traced
        // contour.
        std::vector<Contour> loops;
    };
    // Cells touching at (1, 1) give one loop through that point twice, not two loops. For the
    // ring, the outside comes first and the hole second, running in the opposite direction.
    const Case cases[] = {
        {"collinear sides merge", {"###"}, {{{0, 1}, {0, 0}, {3, 0}, {3, 1}}}},
        {"cells touching at a corner pass it twice",
         {"#.", ".#"},
         {{{0, 1}, {0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}}},
        {"triangle beside a full cell", {"a#"}, {{{2, 1}, {0, 1}, {1, 0}, {2, 0}}}},
        {"lower right triangle", {"a"}, {{{1, 0}, {1, 1}, {0, 1}}}},
        {"lower left triangle", {"b"}, {{{0, 1}, {0, 0}, {1, 1}}}},
        {"upper right triangle", {"c"}, {{{0, 0}, {1, 0}, {1, 1}}}},
        {"upper left triangle", {"d"}, {{{0, 1}, {0, 0}, {1, 0}}}},
        {"diagonals merge along a hull", {".a#", "a##"}, {{{0, 2}, {2, 0}, {3, 0}, {3, 2}}}},
        {"a roof of triangles",
         {"..ab..", ".a##b.", "a####b", "######"},
         {{{0, 4}, {0, 3}, {3, 0}, {6, 3}, {6, 4}}}},
        {"an overhang of triangles",
         {"######", "c####d", ".c##d.", "..cd.."},
         {{{0, 1}, {0, 0}, {6, 0}, {6, 1}, {3, 4}}}},
        {"a ring gives its outside and its hole",
         {"####", "#..#", "#..#", "####"},
         {{{0, 4}, {0, 0}, {4, 0}, {4, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}}},
    };
    for (const Case& c : cases) {
        const auto contours = Trace(Grid(c.rows));
        // Stops the test on a wrong count, since the loop below indexes the contours by the
        // expected ones.
        ASSERT_EQ(contours.size(), c.loops.size()) << c.label << ": " << Describe(contours);
        for (size_t i = 0; i < c.loops.size(); ++i)
            EXPECT_TRUE(SameLoop(contours[i], c.loops[i])) << c.label << ": " << Describe(contours);
    }
}

TEST(GridOutline, OpenContoursAndCellsNotOutlined)
{
    struct Case
    {
        const char* label;
        std::vector<std::string> rows;
        // The value that cells beyond the border of the grid count as; 0 is empty and 1 is filled.
        uint16_t outside;
        std::vector<Contour> contours;
    };
    // With a filled outside, "#.#" keeps only the sides facing the gap: x = 1 running down and x =
    // 2 running up. These contours do not close, so both the first point and the direction are
    // fixed.
    const Case cases[] = {
        {"a filled neighbour hides the shared side", {"#2"}, 0, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}},
        {"a filled outside hides the border", {"#.#"}, 1, {{{1, 0}, {1, 1}}, {{2, 1}, {2, 0}}}},
        {"shape 0x200 is not outlined", {".x."}, 0, {}},
        {"all filled, outside too", {"##", "##"}, 1, {}},
        {"empty", {"...", "..."}, 0, {}},
        {"no columns", {"", ""}, 0, {}},
        {"no rows", {}, 0, {}},
    };
    for (const Case& c : cases) {
        const auto contours = Trace(Grid(c.rows, c.outside));
        ASSERT_EQ(contours.size(), c.contours.size()) << c.label << ": " << Describe(contours);
        for (size_t i = 0; i < c.contours.size(); ++i)
            EXPECT_TRUE(SamePoints(contours[i], c.contours[i])) << c.label << ": " << Describe(contours);
    }
}

TEST(GridOutline, AppendsToWhatIsThere)
{
    // Starts with one empty contour, which must stay in front untouched when the traced one is
    // added.
    std::vector<Contour> contours(1);
    TraceGridOutline(Grid({"#"}), contours);
    EXPECT_EQ(contours.size(), 2u);
    EXPECT_TRUE(contours[0].empty());
}

} // namespace
} // namespace vek
