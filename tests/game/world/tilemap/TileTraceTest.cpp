/*
 * Traces rays through small grids and compares the point, normal, cell and remaining length of
 * each hit. Cases are rows of data made by Hit and Miss and run by Check, which builds a map from
 * the rows, shifts both map and ray by the same position and traces. Coordinates in the cases are
 * map-local pixels with cells of 120 by 60, and the cell in a result is map-local too. The groups
 * cover slopes, stepping across borders, starts inside solid cells, rays that cannot hit, far
 * starts and masks.
 */
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "engine/foundation/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vek {
namespace {

// With kB, the unit normal of a cell's diagonal. The diagonal runs 120 across and 60 down, so its
// normal is (1, 2) / sqrt(5), with signs that depend on the slope.
constexpr float kA = 0.4472136f;
constexpr float kB = 0.8944272f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A ray in map-local pixels and what it should meet.
struct TraceCase
{
    std::string label;
    std::vector<std::string> rows;
    fpVector2 start;
    fpVector2 direction;
    // Counted in multiples of the direction, so it is in pixels only when the direction has length
    // 1.
    float length;
    bool hit;
    fpVector2 point;
    fpVector2 normal;
    iVector2 cell;
    float lengthLeft;
};

// The hit's own values, grouped so that a case can give them as one braced list.
struct Expected
{
    fpVector2 point;
    fpVector2 normal;
    iVector2 cell;
    float lengthLeft;
};

TraceCase Hit(std::string label, std::vector<std::string> rows, fpVector2 start, fpVector2 direction,
              float length, Expected expected)
{
    return {std::move(label), std::move(rows), start,         direction,          length, true,
            expected.point,   expected.normal, expected.cell, expected.lengthLeft};
}

TraceCase Miss(std::string label, std::vector<std::string> rows, fpVector2 start, fpVector2 direction,
               float length)
{
    return {std::move(label), std::move(rows), start, direction, length, false, {}, {}, {}, 0.0f};
}

class TileTraceTest : public ::testing::Test
{
protected:
    // Check builds a map for each case, and the global generator has to be seeded before that.
    void SetUp() override { Random::InitGlobal(9); }

    static void Check(const TraceCase& c, uint32_t mask = TileCell::kSolid, fpVector2 mapPosition = {})
    {
        const auto map = test::GridTileMap(c.rows);
        map->Body.SetPosition(mapPosition);
        TraceResult result;
        // No cell has this position, so a miss that still writes to the result is noticed.
        result.cell = iVector2(-99, -99);
        const bool hit = map->TraceSegment(c.start + mapPosition, c.direction, mask, result, c.length);
        // Stops this call only; the caller's loop goes on with its next case.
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
        // The tolerance grows with the value, because a ray of 2e7 pixels has no thousandths left
        // in a float. The point keeps its fixed tolerance even then.
        EXPECT_NEAR(result.lengthLeft, c.lengthLeft, 1e-3f * std::max(1.0f, c.lengthLeft)) << c.label;
        const TileMapLayer& layer = *map->layers[0];
        EXPECT_EQ(result.cellWord, layer.cells[size_t(c.cell.x + c.cell.y * layer.width)]) << c.label;
    }
};

TEST_F(TileTraceTest, EachSlopeKindFromEachSide)
{
    // The slope stands in the middle of a 3 x 3 map and is entered along the cell's middle lines, from 150
    // pixels away sideways, 80 from above and 50 from below, with 400 pixels of length. A solid face stops
    // the ray on it; an open one lets it on to the diagonal, which both middle lines meet at the centre.
    struct Side
    {
        const char* name;
        fpVector2 start;
        fpVector2 direction;
        fpVector2 face;
        fpVector2 faceNormal;
        float leftAtFace;
        float leftAtCentre;
    };
    // From the left the face at 120 is 90 pixels away and leaves 400 - 90 = 310; the centre at 180
    // is 150 away and leaves 250. From the right it is 150 and 210, so 250 and 190 are left.
    const Side sides[] = {
        {"from the left", {30, 90}, {1, 0}, {120, 90}, {-1, 0}, 310, 250},
        {"from the right", {390, 90}, {-1, 0}, {240, 90}, {1, 0}, 250, 190},
        {"from above", {180, 10}, {0, 1}, {180, 60}, {0, -1}, 350, 320},
        {"from below", {180, 170}, {0, -1}, {180, 120}, {0, 1}, 350, 320},
    };
    struct Slope
    {
        const char* name;
        char symbol;
        fpVector2 normal;
        // Per side in the order above: 'f' a solid face, 'd' an open one.
        const char* faces;
    };
    // A floor up is solid at the lower right, so its right and bottom faces stop the ray while the
    // left and top ones let it in: "dfdf".
    const Slope slopes[] = {
        {"floor up", '/', {-kA, -kB}, "dfdf"},
        {"ceiling up", '^', {kA, kB}, "fdfd"},
        {"floor down", '\\', {kA, -kB}, "fddf"},
        {"ceiling down", 'v', {-kA, kB}, "dffd"},
    };
    const iVector2 cell(1, 1);
    for (const Slope& slope : slopes) {
        const std::vector<std::string> rows = {"...", std::string(".") + slope.symbol + ".", "..."};
        for (size_t i = 0; i < 4; ++i) {
            const Side& side = sides[i];
            const std::string label = std::string(slope.name) + " " + side.name;
            const Expected expected = slope.faces[i] == 'f'
                                          ? Expected{side.face, side.faceNormal, cell, side.leftAtFace}
                                          : Expected{{180, 90}, slope.normal, cell, side.leftAtCentre};
            Check(Hit(label, rows, side.start, side.direction, 400, expected));
        }
    }
    const std::vector<std::string> floorUp = {"...", "./.", "..."};
    // The diagonal is 150 pixels from the start. The cell is entered at 90, within the length, but
    // entering it must not count as a hit.
    Check(Miss("diagonal beyond the length", floorUp, {30, 90}, {1, 0}, 140));
    Check(Hit("diagonal just within the length", floorUp, {30, 90}, {1, 0}, 150.5f,
              {{180, 90}, {-kA, -kB}, {1, 1}, 0.5f}));
    // Parallel to the diagonal the ray never meets it.
    Check(Miss("along a rising diagonal in the open half", floorUp, {90, 90}, {120, -60}, 1000));
    Check(Miss("along a falling diagonal in the open half", {"...", ".\\.", "..."}, {270, 90}, {-120, -60},
               1000));
}

TEST_F(TileTraceTest, StepsAlongTheRay)
{
    const std::vector<std::string> corridor = {"####", "...#", "####"};
    // A point on a border belongs to the cell the ray moves into: at x = 120, moving left tests
    // column 0 and moving right column 1. With no vertical movement, y = 60 counts as row 1. A
    // direction of -0 must behave like 0, since taking its sign as upward would hit the wall in
    // row 0 at the start. With direction (2, 0) the 60 pixels to the wall use up only 30 of the
    // length, leaving 70.
    const TraceCase cases[] = {
        Hit("a start on a border moving left tests the cell to the left first", {"#.."}, {120, 30}, {-1, 0},
            500, {{120, 30}, {1, 0}, {0, 0}, 500}),
        Hit("a start on a border moving right skips the cell to the left", {"#.#"}, {120, 30}, {1, 0}, 500,
            {{240, 30}, {-1, 0}, {2, 0}, 380}),
        Hit("a start on a border moving up tests the cell above first", {"#", "."}, {60, 60}, {0, -1}, 500,
            {{60, 60}, {0, 1}, {0, 0}, 500}),
        Hit("a horizontal ray on a row border stays in its row", corridor, {10, 60}, {1, 0}, 1000,
            {{360, 60}, {-1, 0}, {3, 1}, 650}),
        Hit("a direction of -0 moves no row either", corridor, {10, 60}, {1, -0.0f}, 1000,
            {{360, 60}, {-1, 0}, {3, 1}, 650}),
        Hit("a diagonal through a corner moves a column and a row at once", {".#", "##"}, {60, 30},
            Normalized(fpVector2(120, 60)), 500, {{120, 60}, {-1, 0}, {1, 1}, 500 - std::sqrt(4500.0f)}),
        Hit("the direction's length scales the length", {".#"}, {60, 30}, {2, 0}, 100,
            {{120, 30}, {-1, 0}, {1, 0}, 70}),
        Miss("out of length before the wall", {"..#"}, {60, 30}, {1, 0}, 170),
    };
    for (const TraceCase& c : cases)
        Check(c);
}

TEST_F(TileTraceTest, AStartInsideASolidCellHitsThereWithTheNearestFace)
{
    // The hit is at the start with no length used, and the normal is that of the closest face,
    // whatever the direction. At (66, 30) the slope's diagonal is 6 * 0.447 = 2.7 pixels away and
    // the bottom 30. At (108, 57) the bottom is 3 away, the right face 12 and the diagonal about
    // 46.
    const TraceCase cases[] = {
        Hit("nearest the left face", {"#"}, {20, 30}, {1, 0}, 100, {{20, 30}, {-1, 0}, {0, 0}, 100}),
        Hit("nearest the right face", {"#"}, {110, 30}, {1, 0}, 100, {{110, 30}, {1, 0}, {0, 0}, 100}),
        Hit("nearest the top face", {"#"}, {60, 5}, {1, 0}, 100, {{60, 5}, {0, -1}, {0, 0}, 100}),
        Hit("nearest the bottom face", {"#"}, {60, 50}, {-1, 0}, 100, {{60, 50}, {0, 1}, {0, 0}, 100}),
        Hit("inside a slope, nearest its diagonal", {"/"}, {66, 30}, {1, 0}, 100,
            {{66, 30}, {-kA, -kB}, {0, 0}, 100}),
        Hit("inside a slope, nearest its bottom", {"/"}, {108, 57}, {1, 0}, 100,
            {{108, 57}, {0, 1}, {0, 0}, 100}),
        Hit("in the open half of a slope it goes on to the diagonal", {"/"}, {30, 30}, {1, 0}, 100,
            {{60, 30}, {-kA, -kB}, {0, 0}, 70}),
    };
    for (const TraceCase& c : cases)
        Check(c);
}

TEST_F(TileTraceTest, RaysThatCannotHitEndWithoutOne)
{
    // The zero direction, the direction that is not a number and the zero length all start inside
    // a solid cell, so they must be turned away before the test for a start in one. The endless
    // ray must stop once it is past the map, as its length will not end it.
    const TraceCase cases[] = {
        Miss("leaving the map", {"...", "..."}, {60, 30}, {1, 0}, 1e9f),
        Miss("leaving the map with no end", {"...", "#.."}, {60, 30}, Normalized({1, -1}), kInfinity),
        Miss("outside, moving away", {"#"}, {-100, 30}, {-1, 0}, 1e9f),
        Miss("outside, running beside the map", {"###"}, {-100, -30}, {1, 0}, 1e9f),
        Miss("zero direction", {"#"}, {60, 30}, {0, 0}, 100),
        Miss("direction not a number", {"#"}, {60, 30}, {kNaN, 1}, 100),
        Miss("start not finite", {"#"}, {kInfinity, 30}, {-1, 0}, 100),
        Miss("zero length", {"#"}, {60, 30}, {1, 0}, 0),
    };
    for (const TraceCase& c : cases)
        Check(c);
}

TEST_F(TileTraceTest, AFarStartReachesTheMapAtOnce)
{
    // The wall is some 83000 cell widths away, so the trace should not walk there cell by cell.
    // The point must still be right to a thousandth of a pixel, though floats near 1e7 are a whole
    // pixel apart.
    Check(Hit("from far left", {".#."}, {-1e7f, 30}, {1, 0}, 2e7f,
              {{120, 30}, {-1, 0}, {1, 0}, 2e7f - 1e7f - 120}));
    Check(Hit("from far below", {".", "#"}, {60, 1e6f}, {0, -1}, 2e6f,
              {{60, 120}, {0, 1}, {0, 1}, 1e6f + 120}));
}

TEST_F(TileTraceTest, OnlyCellsOfTheMaskStopTheRayAndTheMapPositionCounts)
{
    const Expected wallAfterOne{{120, 30}, {-1, 0}, {1, 0}, 390};
    Check(Hit("a ladder lets shots through", {"H#"}, {10, 30}, {1, 0}, 500, wallAfterOne),
          TileCell::kStopsProjectiles);
    // The start is already inside the door's cell, 10 pixels from its left face, so the hit is
    // there with all 500 left.
    Check(Hit("a closed door stops what its mask names", {"D#"}, {10, 30}, {1, 0}, 500,
              {{10, 30}, {-1, 0}, {0, 0}, 500}),
          TileCell::kInactiveObject);
    // The position is no whole number of tiles, 1000 / 120 being 8.33, so the trace has to use the
    // exact pixels. The expected cell stays (1, 0).
    Check(Hit("a map away from the origin", {".#"}, {10, 30}, {1, 0}, 500, wallAfterOne), TileCell::kSolid,
          {1000, -500});
}

} // namespace
} // namespace vek
