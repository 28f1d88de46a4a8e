/*
 * Tests a cheap overlap judgement between a placed convex polygon and an axis-aligned box by
 * comparing it with Box2D's own overlap test. The judgement may answer Unsure; whenever it
 * decides, ExactOverlap must give the same answer. Named cases pin the expected verdicts, a sweep
 * covers the positions between them, and a last test covers the search for an upright rectangle.
 * The shapes, the box query and the judgement all have to use the same skin, or the two answers
 * would be about different distances.
 */
#include "game/world/physics/PolygonBoxOverlap.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vek {
namespace {

// Both sides carry this skin, so they touch at a gap of 0.02: the cases below expect 0.015 to
// overlap, 0.025 to be apart and 0.02 to be undecided.
constexpr float kSkin = 0.01f;

// Takes the lower corner and the size, not two corners.
b2AABB Box(float x, float y, float width, float height)
{
    return {{x, y}, {x + width, y + height}};
}

b2PolygonShape Square(float half)
{
    b2PolygonShape shape;
    shape.SetAsBox(half, half);
    // Replaces Box2D's default polygon radius, which would give the shape another reach than the
    // skin passed to the judgement.
    shape.m_radius = kSkin;
    return shape;
}

b2PolygonShape Triangle()
{
    const b2Vec2 points[3] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    b2PolygonShape shape;
    shape.Set(points, 3);
    shape.m_radius = kSkin;
    return shape;
}

// The reference answer: the box becomes a polygon with a skin of its own and goes through
// b2TestOverlap.
bool ExactOverlap(const b2PolygonShape& polygon, const b2Transform& placement, const b2AABB& box)
{
    b2PolygonShape query;
    const b2Vec2 half = 0.5f * (box.upperBound - box.lowerBound);
    // The box is already in world coordinates, so its centre goes into the shape and its transform
    // stays the identity. Box(11, 20, 1, 1) gives half sizes of 0.5 and a centre of (11.5, 20.5).
    query.SetAsBox(half.x, half.y, 0.5f * (box.lowerBound + box.upperBound), 0.0f);
    query.m_radius = kSkin;
    return b2TestOverlap(&polygon, 0, &query, 0, placement, b2Transform(b2Vec2_zero, b2Rot(0.0f)));
}

// A unit square centred on (10.5, 20.5): its core spans 10..11 by 20..21, far from the origin as the
// game's shapes are.
const b2Transform kAtRest({10.5f, 20.5f}, b2Rot(0.0f));

TEST(PolygonBoxOverlapTest, ClearCasesAreDecidedAndAgreeWithBox2D)
{
    const b2PolygonShape square = Square(0.5f);
    const b2PolygonShape triangle = Triangle();
    // Turned half a turn, the square's corners come back off its bounds by rounding.
    const b2Transform turned({10.5f, 20.5f}, b2Rot(b2_pi));
    const b2Transform tilted({10.5f, 20.5f}, b2Rot(0.3f));
    // Some cases need more than a look at each axis. "Diagonally apart" has gaps of 0.016 both
    // ways, each under 0.02, yet the corners are about 0.0226 apart. The box beside the slope
    // reaches into the triangle's bounds, but its nearest corner is about 0.1 from the slanted
    // edge.
    const struct Case
    {
        const char* name;
        // Held by reference, so the shapes and placements must outlive the table.
        const b2PolygonShape& polygon;
        const b2Transform& placement;
        b2AABB box;
        OverlapVerdict expected;
    } cases[] = {
        {"sharing an edge", square, kAtRest, Box(11.0f, 20.0f, 1.0f, 1.0f), OverlapVerdict::Overlapping},
        {"sharing a corner only", square, kAtRest, Box(11.0f, 21.0f, 1.0f, 1.0f),
         OverlapVerdict::Overlapping},
        {"a box corner on the edge's middle", square, kAtRest, Box(11.0f, 20.25f, 1.0f, 0.5f),
         OverlapVerdict::Overlapping},
        {"inside", square, kAtRest, Box(10.25f, 20.25f, 0.5f, 0.5f), OverlapVerdict::Overlapping},
        {"holding the square", square, kAtRest, Box(9.0f, 19.0f, 3.0f, 3.0f), OverlapVerdict::Overlapping},
        {"skins meeting", square, kAtRest, Box(11.015f, 20.0f, 1.0f, 1.0f), OverlapVerdict::Overlapping},
        {"skins apart", square, kAtRest, Box(11.025f, 20.0f, 1.0f, 1.0f), OverlapVerdict::Apart},
        {"a tile away", square, kAtRest, Box(12.0f, 20.0f, 1.0f, 1.0f), OverlapVerdict::Apart},
        {"diagonally apart", square, kAtRest, Box(11.016f, 21.016f, 1.0f, 1.0f), OverlapVerdict::Apart},
        {"at the touching distance", square, kAtRest, Box(11.02f, 20.0f, 1.0f, 1.0f), OverlapVerdict::Unsure},
        {"turned, sharing an edge", square, turned, Box(11.0f, 20.0f, 1.0f, 1.0f),
         OverlapVerdict::Overlapping},
        {"turned, apart", square, turned, Box(11.03f, 20.0f, 1.0f, 1.0f), OverlapVerdict::Apart},
        {"tilted, its corner in the box", square, tilted, Box(11.0f, 20.0f, 1.0f, 1.0f),
         OverlapVerdict::Overlapping},
        {"tilted, beyond its edge", square, tilted, Box(12.0f, 19.0f, 1.0f, 1.0f), OverlapVerdict::Apart},
        {"the triangle's apex in the box", triangle, kAtRest, Box(10.25f, 20.75f, 0.5f, 1.0f),
         OverlapVerdict::Overlapping},
        {"beside the triangle's slope", triangle, kAtRest, Box(10.84f, 20.55f, 0.5f, 0.5f),
         OverlapVerdict::Apart},
    };
    for (const Case& c : cases) {
        const OverlapVerdict verdict = JudgePolygonBoxOverlap(c.polygon, c.placement, c.box, kSkin);
        EXPECT_EQ(verdict, c.expected) << c.name;
        // Unsure makes no claim, so there is nothing to compare with Box2D.
        if (verdict != OverlapVerdict::Unsure) {
            EXPECT_EQ(verdict == OverlapVerdict::Overlapping, ExactOverlap(c.polygon, c.placement, c.box))
                << c.name;
        }
    }
}

// Boxes swept across a placed shape in steps finer than the skins: wherever the cheap judgement decides,
// it gives Box2D's answer, and it leaves only a thin band round the touching distance undecided.
TEST(PolygonBoxOverlapTest, ASweepAgreesWithBox2DWhereverItDecides)
{
    const b2PolygonShape square = Square(0.5f);
    const b2PolygonShape triangle = Triangle();
    const b2Transform tilted({10.5f, 20.5f}, b2Rot(0.7f));
    const b2Transform turned({10.5f, 20.5f}, b2Rot(b2_pi));
    const struct
    {
        const b2PolygonShape& polygon;
        const b2Transform& placement;
    } shapes[] = {
        {square, kAtRest}, {square, tilted}, {square, turned}, {triangle, kAtRest}, {triangle, tilted}};
    for (const auto& shape : shapes) {
        int32_t decided = 0;
        int32_t unsure = 0;
        // The box's left side runs from 8.5 to about 12.25, so it starts clear of each shape on
        // one side and ends clear on the other.
        for (int32_t i = 0; i <= 400; ++i) {
            // For the upright square, the four heights put the box below it, across its lower
            // edge, within its height, and 0.004 above its top, where only the skins meet.
            for (const float y : {19.0f, 19.7f, 20.3f, 21.004f}) {
                const b2AABB box = Box(8.5f + float(i) * 0.00937f, y, 1.0f, 0.5f);
                const OverlapVerdict verdict =
                    JudgePolygonBoxOverlap(shape.polygon, shape.placement, box, kSkin);
                if (verdict == OverlapVerdict::Unsure) {
                    ++unsure;
                    continue;
                }
                ++decided;
                EXPECT_EQ(verdict == OverlapVerdict::Overlapping,
                          ExactOverlap(shape.polygon, shape.placement, box))
                    << "box at " << box.lowerBound.x << ", " << y;
            }
        }
        // A judgement that always said Unsure would pass every comparison above; it fails here,
        // since 0 is not greater than 10 times the count.
        EXPECT_GT(decided, 10 * unsure);
    }
}

TEST(PolygonBoxOverlapTest, OnlyUprightRectanglesHaveACore)
{
    const b2PolygonShape square = Square(0.5f);
    const std::optional<UprightCore> core = FindUprightCore(square, kAtRest);
    // Asserted because the lines below dereference the optional.
    ASSERT_TRUE(core);
    // The bounds leave the skin out: 10.5 - 0.5 is 10 and 20.5 + 0.5 is 21, with the skin given
    // separately as the radius.
    EXPECT_FLOAT_EQ(core->bounds.lowerBound.x, 10.0f);
    EXPECT_FLOAT_EQ(core->bounds.upperBound.y, 21.0f);
    EXPECT_FLOAT_EQ(core->radius, kSkin);
    // The sine of b2_pi is not exactly zero in float, so the search has to tolerate a little
    // rounding to accept a half turn.
    EXPECT_TRUE(FindUprightCore(square, b2Transform({10.5f, 20.5f}, b2Rot(b2_pi))));
    EXPECT_FALSE(FindUprightCore(square, b2Transform({10.5f, 20.5f}, b2Rot(0.3f))));
    EXPECT_FALSE(FindUprightCore(Triangle(), kAtRest));
}

} // namespace
} // namespace vek
