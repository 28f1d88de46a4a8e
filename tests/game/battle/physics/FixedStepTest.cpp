/*
 * Frame time is cut into fixed steps, and outlines are cut into convex fans small enough for Box2D
 * polygons; both are tested on plain values without a battle. The clock keeps what is left of a
 * frame and adds it to the next, so its results depend on the calls before. The splitter first
 * drops points that add no corner, then shares out the rest.
 */
#include "game/battle/physics/ConvexFans.h"
#include "game/battle/physics/FixedStepClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vek {
namespace {

// The cases below bound the step: 1/30 s is too short for one and 0.1 s holds two, so it is longer
// than 1/30 s and at most 1/20 s.
constexpr float s = FixedStepClock::kStep;

TEST(FixedStepClockTest, FramesCutIntoWholeStepsWithTheRestAsAlpha)
{
    struct Case
    {
        float dt;
        int steps;
        float leftover;
    };
    const Case cases[] = {
        {0.01f, 0, 0.01f},
        {1.0f / 30.0f, 0, 1.0f / 30.0f},
        {0.1f, 2, 0.1f - 2.0f * s},
    };
    for (const Case& c : cases) {
        // Each case gets a new clock, because a leftover from the case before could complete an
        // extra step.
        FixedStepClock clock;
        EXPECT_EQ(clock.Advance(c.dt), c.steps) << c.dt;
        EXPECT_NEAR(clock.GetLeftover(), c.leftover, 1e-6f) << c.dt;
        EXPECT_NEAR(clock.GetAlpha(), c.leftover / s, 1e-5f) << c.dt;
        EXPECT_LT(clock.GetAlpha(), 1.0f);
    }
}

TEST(FixedStepClockTest, LeftoverCarriesIntoTheNextFrame)
{
    FixedStepClock clock;
    EXPECT_EQ(clock.Advance(1.0f / 30.0f), 0);
    // Neither frame is long enough alone, but together they hold 2/30 s, which is one step and a
    // rest.
    EXPECT_EQ(clock.Advance(1.0f / 30.0f), 1);
    EXPECT_NEAR(clock.GetLeftover(), 2.0f / 30.0f - s, 1e-6f);
    EXPECT_NEAR(clock.GetClock(), 2.0 / 30.0, 1e-6);
    // The last sub-step ends where the frame's time less the leftover lies.
    EXPECT_NEAR(clock.SubStepTime(10.0, 0, 1), 10.0 - clock.GetLeftover(), 1e-9);
    // Sub-step 0 of 3 has two more after it, so it ends two steps before the last one does.
    EXPECT_NEAR(clock.SubStepTime(10.0, 0, 3), 10.0 - clock.GetLeftover() - 2.0 * s, 1e-9);
}

std::vector<b2Vec2> Circle(int count, float radius)
{
    std::vector<b2Vec2> points;
    for (int i = 0; i < count; ++i) {
        const float angle = 2.0f * float(M_PI) * float(i) / float(count);
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

TEST(ConvexFansTest, TwelvePointsMakeTwoFansSharingTheFirstPoint)
{
    const std::vector<b2Vec2> outline = Circle(12, 1.0f);
    const std::vector<std::vector<b2Vec2>> fans = SplitConvexFans(outline);
    ASSERT_EQ(fans.size(), 2u);
    // A Box2D polygon takes at most eight vertices, so the first fan stops at point 7. The second
    // goes back to 6 and overlaps the first in the triangle 0, 6, 7.
    const std::vector<std::vector<int>> expected = {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 6, 7, 8, 9, 10, 11}};
    for (size_t f = 0; f < fans.size(); ++f) {
        ASSERT_EQ(fans[f].size(), expected[f].size()) << f;
        for (size_t i = 0; i < fans[f].size(); ++i)
            EXPECT_EQ(fans[f][i], outline[size_t(expected[f][i])]) << f << " " << i;
    }
}

TEST(ConvexFansTest, CollinearPointsAndDegenerateOutlinesGo)
{
    // Midpoints on a square's edges are dropped, corners stay.
    const std::vector<b2Vec2> square = {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}, {0, 1}};
    const std::vector<std::vector<b2Vec2>> fans = SplitConvexFans(square);
    ASSERT_EQ(fans.size(), 1u);
    EXPECT_EQ(fans[0], (std::vector<b2Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));

    // Points closer than Box2D's slop would become its default box: no fan at all.
    EXPECT_TRUE(SplitConvexFans({{0, 0}, {0.001f, 0}, {0, 0.001f}}).empty());
    EXPECT_TRUE(SplitConvexFans({{0, 0}, {1, 0}}).empty());
    // The middle point lies on the line between the others and is dropped, which leaves two points
    // and no area.
    EXPECT_TRUE(SplitConvexFans({{0, 0}, {1, 0}, {2, 0}}).empty());
}

} // namespace
} // namespace vek
