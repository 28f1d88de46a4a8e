/*
 * Traces rays through small tile maps drawn as text and compares the hit point, face normal, cell
 * and remaining length with values worked out by hand. Each test lists its cases as rows of
 * TraceCase and passes them to Check, which builds a fresh map for each one. The tests go from
 * slopes through starts on borders and inside solid cells to rays that must end without a hit,
 * very distant starts, masks and moved maps. Cells are 120 wide and 60 high, and y grows
 * downwards, so a floor's normal has a negative y.
 */
#include "game/world/TileMap.h"

#include "../../support/GridTileMap.h"
#include "engine/foundation/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vek {
namespace {

// The unit normal of a slope's diagonal. The diagonal of a 120 x 60 cell runs along (2, 1), so its
// normal runs along (1, 2) over the square root of 5: 1 / 2.236 = 0.447 and 2 / 2.236 = 0.894.
constexpr float kA = 0.4472136f;
constexpr float kB = 0.8944272f;
constexpr uint32_t kSolid = TileCell::kSolid;

struct TraceCase
{
    const char* label;
    std::vector<std::string> rows;
    fpVector2 start;
    fpVector2 direction;
    float length;
    // With no hit, the rest is not looked at.
    bool hit;
    fpVector2 point;
    fpVector2 normal;
    iVector2 cell;
    // Counted like length, in multiples of the direction's own length rather than in pixels.
    float lengthLeft;
};

class TileTraceTest : public ::testing::Test
{
protected:
    void SetUp() override { Random::InitGlobal(9); }

    // Cases are written relative to the map's corner. mapPosition moves the map, the start and the
    // expected point alike, while the normal, the cell and the remaining length must stay as they
    // were.
    static void Check(const TraceCase& c, uint32_t mask = kSolid, fpVector2 mapPosition = {})
    {
        const auto map = test::GridTileMap(c.rows);
        map->Body.SetPosition(mapPosition);
        TraceResult result;
        // A cell that no map here has, so that a write without a hit shows.
        result.cell = iVector2(-99, -99);
        const bool hit = map->TraceSegment(c.start + mapPosition, c.direction, mask, result, c.length);
        ASSERT_EQ(hit, c.hit) << c.label;
        if (!hit) {
            EXPECT_EQ(result.cell, iVector2(-99, -99)) << c.label << ": written without a hit";
            return;
        }
        EXPECT_NEAR(result.point.x, c.point.x + mapPosition.x, 1e-3f) << c.label;
        EXPECT_NEAR(result.point.y, c.point.y + mapPosition.y, 1e-3f) << c.label;
        EXPECT_NEAR(result.normal.x, c.normal.x, 1e-6f) << c.label;
        EXPECT_NEAR(result.normal.y, c.normal.y, 1e-6f) << c.label;
        EXPECT_EQ(result.cell, c.cell) << c.label;
        // Relative above 1, because neighbouring floats near 1e7 are a whole 1 apart. The point
        // keeps its fixed tolerance even for the far starts.
        EXPECT_NEAR(result.lengthLeft, c.lengthLeft, 1e-3f * std::max(1.0f, c.lengthLeft)) << c.label;
        // Cells are stored row by row: in a map 3 wide, cell (1, 1) is word 1 + 1 * 3 = 4.
        EXPECT_EQ(result.cellWord, map->layers[0]->cells[size_t(c.cell.x + c.cell.y * map->layers[0]->width)])
            << c.label;
    }
};

// The slope in the middle of a 3 x 3 map, entered along the cell's middle lines from 150 (sideways) or 80 and
// 50 pixels (down and up) away. A solid face stops the ray on it; an open face lets it on to the diagonal,
// which both middle lines meet at the cell's centre (180, 90).
std::vector<TraceCase> SlopeCases()
{
    const fpVector2 right(1, 0), left(-1, 0), down(0, 1), up(0, -1);
    const fpVector2 fromLeft(30, 90), fromRight(390, 90), fromTop(180, 10), fromBottom(180, 170);
    const fpVector2 centre(180, 90);
    const iVector2 cell(1, 1);
    const auto slope = [](char symbol) {
        return std::vector<std::string>{"...", std::string(".") + symbol + ".", "..."};
    };
    // The solid half decides which faces are closed: right and bottom for '/', left and top for
    // '^', left and bottom for '\\', right and top for 'v'. From the left the centre is 180 - 30 =
    // 150 away and leaves 400 - 150 = 250; from the right it is 390 - 180 = 210 away and leaves
    // 190. The last two rows put the end of the ray on either side of that 150.
    return {
        {"floor up from the left: diagonal",
         slope('/'),
         fromLeft,
         right,
         400,
         true,
         centre,
         {-kA, -kB},
         cell,
         250},
        {"floor up from the right: face",
         slope('/'),
         fromRight,
         left,
         400,
         true,
         {240, 90},
         {1, 0},
         cell,
         250},
        {"floor up from above: diagonal",
         slope('/'),
         fromTop,
         down,
         400,
         true,
         centre,
         {-kA, -kB},
         cell,
         320},
        {"floor up from below: face", slope('/'), fromBottom, up, 400, true, {180, 120}, {0, 1}, cell, 350},
        {"ceiling up from the left: face",
         slope('^'),
         fromLeft,
         right,
         400,
         true,
         {120, 90},
         {-1, 0},
         cell,
         310},
        {"ceiling up from the right: diagonal",
         slope('^'),
         fromRight,
         left,
         400,
         true,
         centre,
         {kA, kB},
         cell,
         190},
        {"ceiling up from above: face", slope('^'), fromTop, down, 400, true, {180, 60}, {0, -1}, cell, 350},
        {"ceiling up from below: diagonal",
         slope('^'),
         fromBottom,
         up,
         400,
         true,
         centre,
         {kA, kB},
         cell,
         320},
        {"floor down from the left: face",
         slope('\\'),
         fromLeft,
         right,
         400,
         true,
         {120, 90},
         {-1, 0},
         cell,
         310},
        {"floor down from the right: diagonal",
         slope('\\'),
         fromRight,
         left,
         400,
         true,
         centre,
         {kA, -kB},
         cell,
         190},
        {"floor down from above: diagonal",
         slope('\\'),
         fromTop,
         down,
         400,
         true,
         centre,
         {kA, -kB},
         cell,
         320},
        {"floor down from below: face",
         slope('\\'),
         fromBottom,
         up,
         400,
         true,
         {180, 120},
         {0, 1},
         cell,
         350},
        {"ceiling down from the left: diagonal",
         slope('v'),
         fromLeft,
         right,
         400,
         true,
         centre,
         {-kA, kB},
         cell,
         250},
        {"ceiling down from the right: face",
         slope('v'),
         fromRight,
         left,
         400,
         true,
         {240, 90},
         {1, 0},
         cell,
         250},
        {"ceiling down from above: face",
         slope('v'),
         fromTop,
         down,
         400,
         true,
         {180, 60},
         {0, -1},
         cell,
         350},
        {"ceiling down from below: diagonal",
         slope('v'),
         fromBottom,
         up,
         400,
         true,
         centre,
         {-kA, kB},
         cell,
         320},
        {"floor up, diagonal beyond the length", slope('/'), fromLeft, right, 140, false, {}, {}, {}, 0},
        {"floor up, diagonal just within the length",
         slope('/'),
         fromLeft,
         right,
         150.5f,
         true,
         centre,
         {-kA, -kB},
         cell,
         0.5f},
    };
}

TEST_F(TileTraceTest, EachSlopeKindFromEachSide)
{
    for (const TraceCase& c : SlopeCases())
        Check(c);
}

TEST_F(TileTraceTest, StepsAlongTheRay)
{
    // Crosses one row for each column, so from a cell's centre it meets the cell corners exactly.
    const fpVector2 diagonal = Normalized(fpVector2(120, 60));
    // A start on a border belongs to the cell the ray moves into: x = 120 is column 0 going left
    // and column 1 going right. Without vertical movement, y = 60 counts as row 1, between two
    // solid rows. At the corner (120, 60) the solid cells on either side are passed over and (1,
    // 1) is hit on its left face. With direction (2, 0), 60 pixels use up 30 of the length, so 100
    // - 30 = 70 remain.
    const TraceCase cases[] = {
        {"a start on a border moving left tests the cell to the left first",
         {"#.."},
         {120, 30},
         {-1, 0},
         500,
         true,
         {120, 30},
         {1, 0},
         {0, 0},
         500},
        {"a start on a border moving right skips the cell to the left",
         {"#.#"},
         {120, 30},
         {1, 0},
         500,
         true,
         {240, 30},
         {-1, 0},
         {2, 0},
         380},
        {"a start on a border moving up tests the cell above first",
         {"#", "."},
         {60, 60},
         {0, -1},
         500,
         true,
         {60, 60},
         {0, 1},
         {0, 0},
         500},
        {"a horizontal ray on a row border stays in its row",
         {"####", "...#", "####"},
         {10, 60},
         {1, 0},
         1000,
         true,
         {360, 60},
         {-1, 0},
         {3, 1},
         650},
        {"a direction of -0 moves no row either",
         {"####", "...#", "####"},
         {10, 60},
         {1, -0.0f},
         1000,
         true,
         {360, 60},
         {-1, 0},
         {3, 1},
         650},
        {"a diagonal through a corner moves a column and a row at once",
         {".#", "##"},
         {60, 30},
         diagonal,
         500,
         true,
         {120, 60},
         {-1, 0},
         {1, 1},
         500 - std::sqrt(3600.0f + 900.0f)},
        {"the direction's length scales the length",
         {".#"},
         {60, 30},
         {2, 0},
         100,
         true,
         {120, 30},
         {-1, 0},
         {1, 0},
         70},
        {"out of length before the wall", {"..#"}, {60, 30}, {1, 0}, 170, false, {}, {}, {}, 0},
    };
    for (const TraceCase& c : cases)
        Check(c);
}

TEST_F(TileTraceTest, AStartInsideASolidCellHitsThereWithTheNearestFace)
{
    // Such a hit lies at the start with the whole length left, and distance picks the face, not
    // the direction of travel. The diagonal of '/' is x + 2y = 120. At (66, 30) the sum is 126, so
    // the start is 6 / 2.236 = 2.7 pixels inside; at (108, 57) the bottom is 3 away and the
    // diagonal about 46. At (30, 30) the sum is 90, the open half, and the ray runs on to x = 60.
    const TraceCase cases[] = {
        {"nearest the left face", {"#"}, {20, 30}, {1, 0}, 100, true, {20, 30}, {-1, 0}, {0, 0}, 100},
        {"nearest the right face", {"#"}, {110, 30}, {1, 0}, 100, true, {110, 30}, {1, 0}, {0, 0}, 100},
        {"nearest the top face", {"#"}, {60, 5}, {1, 0}, 100, true, {60, 5}, {0, -1}, {0, 0}, 100},
        {"nearest the bottom face", {"#"}, {60, 50}, {-1, 0}, 100, true, {60, 50}, {0, 1}, {0, 0}, 100},
        {"inside a slope, nearest its diagonal",
         {"/"},
         {66, 30},
         {1, 0},
         100,
         true,
         {66, 30},
         {-kA, -kB},
         {0, 0},
         100},
        {"inside a slope, nearest its bottom",
         {"/"},
         {108, 57},
         {1, 0},
         100,
         true,
         {108, 57},
         {0, 1},
         {0, 0},
         100},
        {"in the open half of a slope it goes on to the diagonal",
         {"/"},
         {30, 30},
         {1, 0},
         100,
         true,
         {60, 30},
         {-kA, -kB},
         {0, 0},
         70},
    };
    for (const TraceCase& c : cases)
        Check(c);
}

TEST_F(TileTraceTest, RaysThatCannotHitEndWithoutOne)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Zero direction, a NaN direction and zero length all start inside a solid cell, yet must not
    // report the immediate hit that a proper ray gets there. The infinite ray moves up and right,
    // away from the solid cell at the lower left; its length never runs out, so leaving the map
    // has to end it.
    const TraceCase cases[] = {
        {"leaving the map", {"...", "..."}, {60, 30}, {1, 0}, 1e9f, false, {}, {}, {}, 0},
        {"leaving the map with no end",
         {"...", "#.."},
         {60, 30},
         Normalized({1, -1}),
         kInfinity,
         false,
         {},
         {},
         {},
         0},
        {"outside, moving away", {"#"}, {-100, 30}, {-1, 0}, 1e9f, false, {}, {}, {}, 0},
        {"outside, running beside the map", {"###"}, {-100, -30}, {1, 0}, 1e9f, false, {}, {}, {}, 0},
        {"zero direction", {"#"}, {60, 30}, {0, 0}, 100, false, {}, {}, {}, 0},
        {"direction not a number", {"#"}, {60, 30}, {kNaN, 1}, 100, false, {}, {}, {}, 0},
        {"start not finite", {"#"}, {kInfinity, 30}, {-1, 0}, 100, false, {}, {}, {}, 0},
        {"zero length", {"#"}, {60, 30}, {1, 0}, 0, false, {}, {}, {}, 0},
    };
    for (const TraceCase& c : cases)
        Check(c);
}

TEST_F(TileTraceTest, AFarStartReachesTheMapAtOnce)
{
    // About 83,000 columns lie between this start and the map. The ray uses 1e7 + 120 of its 2e7,
    // which leaves 9,999,880.
    Check({"from far left",
           {".#."},
           {-1e7f, 30},
           {1, 0},
           2e7f,
           true,
           {120, 30},
           {-1, 0},
           {1, 0},
           2e7f - 1e7f - 120});
    // Going up, it first meets the bottom face of row 1 at y = 120, after 1e6 - 120 pixels.
    Check({"from far below",
           {".", "#"},
           {60, 1e6f},
           {0, -1},
           2e6f,
           true,
           {60, 120},
           {0, 1},
           {0, 1},
           1e6f + 120});
}

TEST_F(TileTraceTest, OnlyCellsOfTheMaskStopTheRayAndTheMapPositionCounts)
{
    // The ray starts inside the ladder's cell, which the projectile mask does not match, so the
    // wall at 120 stops it and 500 - 110 = 390 remain.
    Check(
        {"a ladder lets shots through", {"H#"}, {10, 30}, {1, 0}, 500, true, {120, 30}, {-1, 0}, {1, 0}, 390},
        TileCell::kStopsProjectiles);
    // The door's near face at 120 is the hit, not the wall behind it at 240.
    Check({"a closed door stops what its mask names",
           {".D#"},
           {10, 30},
           {1, 0},
           500,
           true,
           {120, 30},
           {-1, 0},
           {1, 0},
           390},
          TileCell::kInactiveObject | kSolid);
    Check(
        {"a map away from the origin", {".#"}, {10, 30}, {1, 0}, 500, true, {120, 30}, {-1, 0}, {1, 0}, 390},
        kSolid, {1000, -500});
}

} // namespace
} // namespace vek
