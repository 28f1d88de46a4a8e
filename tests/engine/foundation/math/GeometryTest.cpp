/*
 * Checks segments and rectangles against tables of worked cases: projection, crossings, bounds,
 * alignment and ray hits. The treatment of borders differs between operations and is fixed here
 * case by case: two segments may meet at their ends, while a ray through a segment's end or a
 * rectangle's corner misses. A miss also has its own form in each operation, namely infinity,
 * false, or the given maximum with the normal left alone.
 */
#include "engine/foundation/math/LineSegment.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/iRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vek {
namespace {

// What LineSegment::IntersectRay returns when the ray misses.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

::testing::AssertionResult Near(const fpVector2& actual, const fpVector2& expected)
{
    if (actual.EqualsWithin(expected, 1e-4f))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ")";
}

TEST(SegmentTest, ProjectionAndClosestPoint)
{
    struct projectionCase
    {
        LineSegment segment;
        fpVector2 point;
        float parameter;
        fpVector2 closest;
        float distance;
    };
    // Ten units long, so the parameter is x / 10 clamped to [0, 1]. The point (-5, 2) clamps to 0
    // and lies sqrt(25 + 4) from the start.
    const LineSegment alongX({0, 0}, {10, 0});
    // A segment of zero length must give parameter 0 and its own point, with no division by its
    // length; (6, 7) is then 5 away by the 3-4-5 triangle.
    const LineSegment degenerate({3, 3}, {3, 3});
    const std::vector<projectionCase> cases = {
        {alongX, {5, 3}, 0.5f, {5, 0}, 3},     {alongX, {-5, 2}, 0.0f, {0, 0}, std::sqrt(29.0f)},
        {alongX, {13, 4}, 1.0f, {10, 0}, 5},   {alongX, {10, 0}, 1.0f, {10, 0}, 0},
        {degenerate, {6, 7}, 0.0f, {3, 3}, 5},
    };
    for (const projectionCase& c : cases) {
        EXPECT_FLOAT_EQ(c.segment.ProjectParameter(c.point), c.parameter) << c.point.x << ", " << c.point.y;
        EXPECT_TRUE(Near(c.segment.ClosestPoint(c.point), c.closest)) << c.point.x << ", " << c.point.y;
        EXPECT_FLOAT_EQ(c.segment.DistanceTo(c.point), c.distance) << c.point.x << ", " << c.point.y;
        // The offset runs from the point to the segment, not the other way, which is why it is
        // added to the point below.
        const auto [distance, offset] = c.segment.DistanceVector(c.point);
        EXPECT_FLOAT_EQ(distance, c.distance);
        EXPECT_TRUE(Near(c.point + offset, c.closest)) << "the offset leads to the closest point";
    }
}

TEST(SegmentTest, RayCrossesOnlyTheSegmentsInsideAhead)
{
    struct rayCase
    {
        fpVector2 origin;
        fpVector2 direction;
        float expected;
    };
    const LineSegment wall({10, -5}, {10, 5});
    // The parameter counts multiples of the direction, which need not have unit length: (2, 0)
    // reaches x = 10 after 5. The ray along (1, 0.25) arrives there at y = 2.5, inside the wall,
    // again with parameter 10.
    const std::vector<rayCase> cases = {
        {{0, 0}, {1, 0}, 10.0f},      {{0, 0}, {2, 0}, 5.0f}, // a ray parameter, not a distance
        {{0, 0}, {-1, 0}, kInfinity}, {{20, 0}, {1, 0}, kInfinity},
        {{0, 5}, {1, 0}, kInfinity}, // through the end point
        {{0, 0}, {0, 1}, kInfinity}, // parallel
        {{0, 10}, {1, 0}, kInfinity}, {{0, 0}, {1, 0.25f}, 10.0f},
    };
    // Exact comparison suits the misses, since infinity equals itself, whereas a tolerance check
    // would subtract two infinities and get NaN.
    for (const rayCase& c : cases)
        EXPECT_EQ(wall.IntersectRay(c.origin, c.direction), c.expected)
            << c.origin.x << ", " << c.origin.y << " towards " << c.direction.x << ", " << c.direction.y;
}

TEST(SegmentTest, SegmentsCrossWithEndsIncluded)
{
    struct crossCase
    {
        LineSegment a;
        LineSegment b;
        bool hits;
        fpVector2 point;
    };
    // The second case meets at the shared end (10, 0) and counts as a hit. In the last one the
    // lines would cross at (5, 5), but the first segment stops at (4, 4).
    const std::vector<crossCase> cases = {
        {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, true, {5, 5}},
        {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, true, {10, 0}},
        {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}, false, {}},
        {{{0, 0}, {10, 0}}, {{0, 0}, {10, 0}}, false, {}}, // collinear counts as parallel
        {{{0, 0}, {4, 4}}, {{0, 10}, {10, 0}}, false, {}},
    };
    for (const crossCase& c : cases) {
        fpVector2 point(-99, -99);
        ASSERT_EQ(c.a.Intersect(c.b, point), c.hits) << c.a.p1.x << ", " << c.a.p1.y;
        if (c.hits) {
            EXPECT_TRUE(Near(point, c.point));
        }
    }
}

TEST(SegmentTest, BoundsHaveAtLeastOnePixelASide)
{
    // The vertical segment has no width, so its bounds are widened to 1; a height of 10 is left as
    // it is.
    EXPECT_EQ(Segment({5, 0}, {5, 10}).Bounds(), fpRect(5, 0, 1, 10));
    EXPECT_EQ(Segment({10, 8}, {2, 3}).Bounds(), fpRect(2, 3, 8, 5));
    EXPECT_EQ(Segment({4, 4}, {4, 4}).Bounds(), fpRect(4, 4, 1, 1));
    // FromCorners on the same points keeps the zero width, so the minimum of one belongs to Bounds
    // alone. Both accept the corners in either order.
    EXPECT_EQ(fpRect::FromCorners({5, 0}, {5, 10}), fpRect(5, 0, 0, 10));
    EXPECT_EQ(fpRect::FromCorners({10, 8}, {2, 3}), fpRect(2, 3, 8, 5));
    EXPECT_EQ(iRect::FromCorners({10, 8}, {2, 3}), iRect(2, 3, 8, 5));
    EXPECT_EQ(fpRect(iRect(-1, 2, 3, 4)), fpRect(-1, 2, 3, 4));
}

TEST(SegmentTest, IntegerSegmentDirection)
{
    EXPECT_TRUE(Near(iLineSegment{{1, 1}, {4, 5}}.UnitDirection(), {0.6f, 0.8f}));
    // With no length to divide by, the direction is the zero vector and not NaN.
    EXPECT_EQ((iLineSegment{{2, 2}, {2, 2}}.UnitDirection()), fpVector2(0, 0));
}

// Code 0 centres the box. Codes 1 to 8 go round from the middle of the low-y edge by way of the
// high-x side, and other codes give (0, 0), not the corner of the rectangle. Code 4 is the far
// corner: x = 10 + 100 - 10 = 100 and y = 20 + 50 - 10 = 60.
TEST(RectTest, AlignPlacesABoxByCompassCode)
{
    struct alignCase
    {
        int code;
        fpVector2 expected;
    };
    // A 10 x 10 box inside (10, 20, 100, 50).
    const std::vector<alignCase> cases = {
        {0, {55, 40}}, {1, {55, 20}}, {2, {100, 20}}, {3, {100, 40}}, {4, {100, 60}}, {5, {55, 60}},
        {6, {10, 60}}, {7, {10, 40}}, {8, {10, 20}},  {9, {0, 0}},    {-1, {0, 0}},
    };
    const fpRect rect(10, 20, 100, 50);
    for (const alignCase& c : cases)
        EXPECT_EQ(rect.Align({10, 10}, c.code), c.expected) << "code " << c.code;
    // The same box in a rectangle at the origin shows that the rectangle's position is simply
    // added.
    EXPECT_EQ(fpRect(0, 0, 100, 50).Align({10, 10}, 4), fpVector2(90, 40));
    EXPECT_EQ(fpRect(0, 0, 100, 50).Align({10, 10}, 0), fpVector2(45, 20));
}

// The rectangle that KeepInside is called on is the one that moves, until it covers the argument.
// Each axis is handled by itself: for an argument spanning x = 8 to 13, a width of 10 needs x = 13
// - 10 = 3. An argument larger than the rectangle is centred instead: 40 high from y = 8 has its
// middle at 28, so y = 28 - 5 = 23.
TEST(RectTest, KeepInsideMovesOnlyAsFarAsNeeded)
{
    struct keepCase
    {
        fpRect other;
        fpRect expected;
    };
    const std::vector<keepCase> cases = {
        {{2, 2, 3, 3}, {0, 0, 10, 10}},     {{-5, 2, 3, 3}, {-5, 0, 10, 10}},
        {{8, 2, 5, 3}, {3, 0, 10, 10}},     {{2, -4, 3, 3}, {0, -4, 10, 10}},
        {{2, 9, 3, 4}, {0, 3, 10, 10}},     {{-20, 0, 30, 5}, {-10, 0, 10, 10}}, // wider: centred on it
        {{-1, 8, 2, 40}, {-1, 23, 10, 10}},
    };
    for (const keepCase& c : cases) {
        // KeepInside changes the rectangle in place, so each case starts from a new one.
        fpRect rect(0, 0, 10, 10);
        rect.KeepInside(c.other);
        EXPECT_EQ(rect, c.expected) << c.other.x << ", " << c.other.y << ", " << c.other.width << ", "
                                    << c.other.height;
    }
}

// The point (10, 10) is 10 from both the left and the top edge, and the top one wins. The centre
// (50, 25) is 25 from top and bottom, and the positive direction (0, 1) wins. Points outside are
// accepted too.
TEST(RectTest, NearestEdgeNormalPrefersVerticalThenPositiveOnTies)
{
    struct edgeCase
    {
        fpVector2 point;
        fpVector2 expected;
    };
    const std::vector<edgeCase> cases = {
        {{1, 25}, {-1, 0}},  {{99, 25}, {1, 0}},  {{50, 1}, {0, -1}}, {{50, 49}, {0, 1}},
        {{-5, 25}, {-1, 0}}, {{10, 10}, {0, -1}}, {{50, 25}, {0, 1}}, {{25, 50}, {0, 1}},
    };
    const fpRect rect(0, 0, 100, 50);
    for (const edgeCase& c : cases)
        EXPECT_EQ(rect.NearestEdgeNormal(c.point), c.expected) << c.point.x << ", " << c.point.y;
}

// From (0, 0) along (1, 2) the line y = 10 is reached first, at parameter 5, but x is 5 there and
// outside the face; the left face follows at parameter 10 with y = 20. As with segments, the
// result is a ray parameter: (0.5, 1) gives 10 although the path is longer than that.
TEST(RectTest, RayEntersThroughTheNearestFace)
{
    struct rayCase
    {
        fpVector2 origin;
        fpVector2 direction;
        float maxDistance;
        float distance;
        fpVector2 normal;
    };
    // No unit normal equals (7, 7), so finding it afterwards proves that a miss did not write the
    // output.
    const fpVector2 untouched(7, 7);
    const std::vector<rayCase> cases = {
        {{0, 20}, {1, 0}, 100, 10, {-1, 0}},      {{40, 20}, {-1, 0}, 100, 10, {1, 0}},
        {{20, 0}, {0, 1}, 100, 10, {0, -1}},      {{20, 40}, {0, -1}, 100, 10, {0, 1}},
        {{0, 0}, {1, 2}, 100, 10, {-1, 0}}, // the top face is crossed outside its span
        {{15, 0}, {0.5f, 1}, 100, 10, {0, -1}},   {{0, 20}, {1, 0}, 5, 5, untouched}, // beyond the maximum
        {{0, 40}, {1, 0}, 100, 100, untouched},                                       // passes below
        {{0, 0}, {1, 1}, 100, 100, untouched},    // through the corner only
        {{20, 20}, {-1, 0}, 100, 100, untouched}, // starts inside: enters through nothing
        {{20, 20}, {0, -1}, 100, 100, untouched}, {{40, 20}, {1, 0}, 100, 100, untouched},
    };
    const fpRect rect(10, 10, 20, 20);
    for (const rayCase& c : cases) {
        fpVector2 normal = untouched;
        EXPECT_FLOAT_EQ(rect.IntersectRay(c.origin, c.direction, c.maxDistance, normal), c.distance)
            << c.origin.x << ", " << c.origin.y << " towards " << c.direction.x << ", " << c.direction.y;
        EXPECT_EQ(normal, c.normal) << c.origin.x << ", " << c.origin.y;
    }
}

// The edge tested first decides, not the one nearest to the start: the segment rising from (20,
// 40) meets the bottom first, yet the top point (20, 10) is reported. A segment that starts inside
// and leaves does hit, as (25, 15) to (40, 15) does at (30, 15).
TEST(RectTest, SegmentHitsTheFirstEdgeInTopLeftBottomRightOrder)
{
    struct segmentCase
    {
        LineSegment segment;
        bool hits;
        fpVector2 point;
    };
    const std::vector<segmentCase> cases = {
        {{{0, 20}, {40, 20}}, true, {10, 20}},
        {{{20, 40}, {20, 0}}, true, {20, 10}}, // top before bottom, whatever the direction
        {{{0, 0}, {40, 40}}, true, {10, 10}},
        {{{25, 15}, {40, 15}}, true, {30, 15}},
        {{{15, 15}, {25, 25}}, false, {}}, // wholly inside
        {{{50, 50}, {60, 60}}, false, {}},
        {{{0, 15}, {10, 15}}, false, {}}, // touching the left edge from outside
    };
    const fpRect rect(10, 10, 20, 20);
    for (const segmentCase& c : cases) {
        fpVector2 point(-99, -99);
        ASSERT_EQ(rect.IntersectSegment(c.segment, point), c.hits)
            << c.segment.p0.x << ", " << c.segment.p0.y;
        fpVector2 same(-99, -99);
        // For this unrotated rectangle both methods must agree exactly, including on a miss, when
        // the two outputs keep the same starting value.
        EXPECT_EQ(rect.IntersectsRotated(c.segment, same), c.hits);
        EXPECT_EQ(same, point);
        if (c.hits) {
            EXPECT_TRUE(Near(point, c.point)) << c.segment.p0.x << ", " << c.segment.p0.y;
        }
    }
}

} // namespace
} // namespace vek
