/*
 * Checks the free polygon functions, which take a plain list of points, and the Polygon class,
 * which places its points by rotation, scale and offset. The two treat the outline differently:
 * the free functions and Contains close it from the last point to the first, while length, closest
 * edge and segment crossing follow an open chain. A contour must therefore repeat its first point
 * if its last edge is to take part in those. Empty and single-point shapes are given defined
 * results throughout.
 */
#include "engine/foundation/math/Polygon.h"
#include "engine/foundation/math/Angle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vek {
namespace {

::testing::AssertionResult Near(const fpVector2& actual, const fpVector2& expected)
{
    if (actual.EqualsWithin(expected, 1e-4f))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ")";
}

::testing::AssertionResult Near(const fpRect& actual, const fpRect& expected)
{
    // All four fields are compared separately, so a shifted rectangle of the right size does not
    // pass.
    const auto close = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
    if (close(actual.x, expected.x) && close(actual.y, expected.y) && close(actual.width, expected.width) &&
        close(actual.height, expected.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height << ")";
}

// Listed counter-clockwise with y pointing up, which makes the signed area positive; the first
// point is not repeated.
const std::vector<fpVector2> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// A U shape open at the top (y = 10) between x = 4 and x = 6.
const std::vector<fpVector2> kNotched = {{0, 0}, {10, 0}, {10, 10}, {6, 10},
                                         {6, 4}, {4, 4},  {4, 10},  {0, 10}};

TEST(PolygonMathTest, SignedAreaGivesTheWinding)
{
    std::vector<fpVector2> reversed(kSquare.rbegin(), kSquare.rend());
    EXPECT_FLOAT_EQ(PolygonSignedArea(kSquare), 100.0f);
    EXPECT_FLOAT_EQ(PolygonSignedArea(reversed), -100.0f);
    EXPECT_FLOAT_EQ(PolygonSignedArea({{0, 0}, {4, 0}, {0, 3}}), 6.0f);
    // The 10 x 10 square loses a notch 2 wide and 6 deep: 100 - 12 = 88.
    EXPECT_FLOAT_EQ(PolygonSignedArea(kNotched), 88.0f);
    EXPECT_FLOAT_EQ(PolygonSignedArea({{0, 0}, {4, 0}}), 0.0f);
}

// A point exactly on an edge is in or out depending on the side, so two shapes sharing an edge do
// not both claim it: x = 0 and y = 0 are outside, x = 10 and y = 10 inside.
TEST(PolygonMathTest, PointInPolygonUsesTheEvenOddRule)
{
    struct insideCase
    {
        fpVector2 point;
        bool expected;
    };
    const std::vector<insideCase> cases = {
        {{5, 2}, true},   {{2, 7}, true},   {{8, 7}, true},  {{5, 7}, false}, // in the notch
        {{15, 5}, false}, {{-1, 5}, false}, {{0, 5}, false}, // the low edges are outside, the high ones
                                                             // inside
        {{10, 5}, true},  {{5, 0}, false},  {{2, 10}, true},
    };
    for (const insideCase& c : cases)
        EXPECT_EQ(PointInPolygon(kNotched, c.point), c.expected) << c.point.x << ", " << c.point.y;
    // Two points enclose nothing, even for a point lying on the line between them.
    EXPECT_FALSE(PointInPolygon({{0, 0}, {10, 10}}, {5, 5}));
}

TEST(PolygonMathTest, SignedDistanceIsNegativeInside)
{
    struct distanceCase
    {
        fpVector2 point;
        float expected;
    };
    // The point (13, 14) is nearest to the corner (10, 10), 3 and 4 away along the axes, hence 5.
    const std::vector<distanceCase> cases = {
        {{5, 5}, -5}, {{5, 1}, -1}, {{15, 5}, 5}, {{13, 14}, 5}, {{5, 12}, 2},
    };
    for (const distanceCase& c : cases)
        EXPECT_FLOAT_EQ(SignedDistanceToPolygon(kSquare, c.point), c.expected)
            << c.point.x << ", " << c.point.y;
    // The point sits in the notch, outside the shape, 1 away from the walls at x = 4 and x = 6, so
    // the distance is positive.
    EXPECT_FLOAT_EQ(SignedDistanceToPolygon(kNotched, {5, 7}), 1.0f);
    // With no edges there is no nearest one, and the result stays infinite.
    EXPECT_EQ(SignedDistanceToPolygon({}, {0, 0}), std::numeric_limits<float>::infinity());
}

TEST(PolygonTest, PointsAreRotatedThenScaledThenMoved)
{
    Polygon polygon({{10, 0}, {0, 0}});
    polygon.SetRotation(kPi / 2);
    polygon.SetScale({2, 3});
    polygon.SetOffset({1, 1});
    // The point (10, 0) turns to (0, 10), scales to (0, 30) and moves to (1, 31). Scaling before
    // turning would have given (1, 21).
    EXPECT_TRUE(Near(polygon.GetPoint(0), {1, 31}));
    EXPECT_TRUE(Near(polygon.GetPoint(1), {1, 1}));
}

TEST(PolygonTest, NormalsAndLengthCoverTheOpenChain)
{
    Polygon polygon({{0, 0}, {3, 4}, {3, 4}, {3, 10}});
    // The segments measure 5, 0 and 6; the way back from (3, 10) to the start is not counted.
    EXPECT_FLOAT_EQ(polygon.GetLength(), 11.0f);
    // The normal is the segment's unit direction turned a quarter counter-clockwise: (0.6, 0.8)
    // becomes (-0.8, 0.6).
    EXPECT_TRUE(Near(polygon.GetNormal(0), {-0.8f, 0.6f}));
    EXPECT_TRUE(Near(polygon.GetNormal(1), {0, 0})); // zero-length segment
    EXPECT_TRUE(Near(polygon.GetNormal(2), {-1, 0}));

    polygon.SetScale({5, 5});
    polygon.SetRotation(kPi / 2);
    EXPECT_TRUE(Near(polygon.GetNormal(2), {0, -1})); // rotated, never scaled

    EXPECT_FLOAT_EQ(Polygon({{4, 4}}).GetLength(), 0.0f);
}

// Whatever the placement, the bounds hold exactly the placed points.
TEST(PolygonTest, BoundsEnclosePlacedPoints)
{
    struct placementCase
    {
        fpVector2 offset;
        fpVector2 scale;
        float rotation;
    };
    const std::vector<placementCase> cases = {
        {{0, 0}, {1, 1}, 0},       {{5, 5}, {2, 1}, 0},     {{0, 0}, {-1, 1}, 0},
        {{0, 0}, {2, 1}, kPi / 2}, {{3, -2}, {1, 1}, 0.3f}, {{3, -2}, {0.5f, -2}, 2.0f},
    };
    // One polygon serves all the cases, so the setters must replace the earlier placement, and
    // bounds left over from the previous case would show as a mismatch.
    Polygon polygon({{0, 0}, {10, 0}, {10, 20}, {-4, 6}});
    for (const placementCase& c : cases) {
        polygon.SetOffset(c.offset);
        polygon.SetScale(c.scale);
        polygon.SetRotation(c.rotation);
        // The expected rectangle is gathered from the placed points themselves, which keeps it
        // right when a negative scale swaps the low and high sides.
        fpVector2 low = polygon.GetPoint(0), high = low;
        for (size_t i = 0; i < polygon.GetPointCount(); ++i) {
            const fpVector2 p = polygon.GetPoint(i);
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        EXPECT_TRUE(Near(polygon.GetBounds(), fpRect::FromCorners(low, high)))
            << "scale " << c.scale.x << ", " << c.scale.y << " rotation " << c.rotation;
    }
}

TEST(PolygonTest, RotatedBoundsTurnOnlyARotatedShape)
{
    Polygon polygon({{0, 0}, {10, 0}, {10, 20}});
    // The polygon's own rotation is still 0, so the angle passed in is ignored and the plain
    // bounds come back.
    EXPECT_TRUE(Near(polygon.RotatedBounds(kPi / 2), {0, 0, 10, 20}));
    polygon.SetRotation(0.1f);
    // Once the shape is rotated, the argument is used in place of its own 0.1, not added to it:
    // the points land on (0, 0), (0, 10) and (-20, 10).
    EXPECT_TRUE(Near(polygon.RotatedBounds(kPi / 2), {-20, 0, 20, 10}));

    Polygon single({{3, 4}});
    single.SetRotation(kPi);
    // A single point has bounds of zero size at its rotated position, unlike the empty polygon
    // below, which gives the zero rectangle.
    EXPECT_TRUE(Near(single.RotatedBounds(kPi), {-3, -4, 0, 0}));
    EXPECT_EQ(Polygon().RotatedBounds(1.0f), fpRectZero());
    EXPECT_EQ(Polygon().GetBounds(), fpRectZero());
}

TEST(PolygonTest, ContainsTestsThePlacedOutline)
{
    Polygon polygon(kSquare);
    polygon.SetOffset({100, 0});
    // The query is given in placed coordinates: with the offset of 100 the square covers x from
    // 100 to 110, and its former interior no longer counts.
    EXPECT_TRUE(polygon.Contains({105, 5}));
    EXPECT_FALSE(polygon.Contains({5, 5}));
    EXPECT_FALSE(Polygon().Contains({0, 0}));
}

TEST(PolygonTest, ClosestEdgePointSkipsTheClosingEdge)
{
    struct closestCase
    {
        fpVector2 point;
        fpVector2 closest;
        fpVector2 direction;
    };
    // The direction is that of the winning edge, from its first point to its second. In the tie
    // (2, 8) is 8 away from both edges and the earlier one is kept.
    const std::vector<closestCase> cases = {
        {{5, 3}, {5, 0}, {1, 0}},
        {{12, 5}, {10, 5}, {0, 1}},
        {{-3, 5}, {0, 0}, {1, 0}},
        {{2, 8}, {2, 0}, {1, 0}}, // a tie between both edges; the closing one would be nearer
    };
    const Polygon polygon({{0, 0}, {10, 0}, {10, 10}});
    for (const closestCase& c : cases) {
        fpVector2 closest, direction;
        polygon.ClosestEdgePoint(c.point, closest, direction);
        EXPECT_TRUE(Near(closest, c.closest)) << c.point.x << ", " << c.point.y;
        EXPECT_TRUE(Near(direction, c.direction)) << c.point.x << ", " << c.point.y;
    }

    // The outputs start at (9, 9), so the zeros expected below show that they are written even
    // when there is no edge.
    fpVector2 closest(9, 9), direction(9, 9);
    Polygon({{1, 1}}).ClosestEdgePoint({5, 5}, closest, direction);
    EXPECT_EQ(closest, fpVector2(0, 0));
    EXPECT_EQ(direction, fpVector2(0, 0));
}

TEST(PolygonTest, IntersectSegmentFindsTheCrossingNearestTheStart)
{
    struct crossingCase
    {
        LineSegment segment;
        bool hits;
        fpVector2 point;
        fpVector2 normal;
    };
    // Vertical segments cross the square twice, and reversing them changes which crossing is
    // nearest to p0 and so reported. The normal belongs to the edge and points into this
    // counter-clockwise square, whichever side the segment comes from.
    const std::vector<crossingCase> cases = {
        {{{5, -5}, {5, 15}}, true, {5, 0}, {0, 1}},  {{{5, 15}, {5, -5}}, true, {5, 10}, {0, -1}},
        {{{15, 5}, {5, 5}}, true, {10, 5}, {-1, 0}}, {{{2, 2}, {8, 8}}, false, {}, {}},
        {{{20, 20}, {30, 30}}, false, {}, {}},
    };
    // The first point is repeated at the end because the chain is open; without it the left edge
    // would not exist.
    const Polygon contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    for (const crossingCase& c : cases) {
        fpVector2 point, normal;
        ASSERT_EQ(contour.IntersectSegment(c.segment, point, normal), c.hits) << c.segment.p0.x;
        if (!c.hits)
            continue;
        EXPECT_TRUE(Near(point, c.point)) << c.segment.p0.x << ", " << c.segment.p0.y;
        EXPECT_TRUE(Near(normal, c.normal)) << c.segment.p0.x << ", " << c.segment.p0.y;
    }
    fpVector2 point, normal;
    // A single point has no edge to cross, although the segment passes right through it.
    EXPECT_FALSE(Polygon({{0, 0}}).IntersectSegment({{-1, 0}, {1, 0}}, point, normal));
}

} // namespace
} // namespace vek
