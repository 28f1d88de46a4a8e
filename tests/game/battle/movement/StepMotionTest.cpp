/*
 * Checks the timing and the path of a single step, worked out from its kind, its size and the
 * actor's speeds, with no ship or actor involved. Duration takes the step's size in tiles and
 * gives seconds; Position takes pixels together with that duration. The position tests of drops
 * and jumps therefore ask for the duration first and pass it on, because the curve has to end on
 * the target at exactly that time.
 */
#include "game/battle/actors/movement/StepMotion.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

float Squared(float v)
{
    return v * v;
}

// dx and dy are in tiles, with positive dy pointing down, and seconds is the expected length.
struct DurationCase
{
    const char* name;
    GraphEdgeKind kind;
    float dx;
    float dy;
    float seconds;
};

TEST(StepMotionTest, StepsLastAsTheirTrajectoriesTake)
{
    // A drop of n tiles solves 20 t^2 - 5 t = n: for one tile t = (5 + sqrt(105)) / 40 = 0.381. At
    // 0.75 s it has fallen 7.5 tiles and goes on at 25 a second, so ten tiles take 0.75 + 2.5 / 25
    // = 0.85. The climb rises one tile above its ledge and falls back: sqrt(2 / 20) + sqrt(1 / 20)
    // = 0.540.
    const DurationCase cases[] = {
        {"a one-tile drop", GraphEdgeKind::Drop, 1.0f, 1.0f, 0.381f},
        {"a drop of ten tiles reaches the top speed", GraphEdgeKind::Drop, 1.0f, 10.0f, 0.85f},
        {"a one-tile climb back", GraphEdgeKind::JumpUp, -1.0f, -1.0f, 0.540f},
        {"three tiles of walk at 4 tiles a second", GraphEdgeKind::Walk, 3.0f, 0.0f, 0.75f},
        {"a vertical walk between stacked floors", GraphEdgeKind::Walk, 0.0f, -1.0f, 0.0f},
        {"a slope counts its columns", GraphEdgeKind::Slope, 1.0f, -1.0f, 0.25f},
        {"a flight goes straight", GraphEdgeKind::Flying, 3.0f, 4.0f, 1.25f},
        {"a ladder at the climb speed", GraphEdgeKind::Ladder, 0.0f, -4.0f, 2.0f},
    };
    // Walk speed 4, climb speed 2. Walks and slopes divide their columns by the walk speed, so a
    // purely vertical walk takes no time; a flight divides its straight length, 5 / 4 = 1.25; the
    // ladder divides its rows by the climb speed, 4 / 2 = 2.
    for (const DurationCase& c : cases)
        EXPECT_NEAR(StepMotion::Duration(c.kind, c.dx, c.dy, 4.0f, 2.0f), c.seconds, 0.001f) << c.name;
}

TEST(StepMotionTest, AStepWithoutSpeedTakesNoTime)
{
    EXPECT_EQ(StepMotion::Duration(GraphEdgeKind::Walk, 3.0f, 0.0f, 0.0f, 2.0f), 0.0f);
    // The walk speed is fine here, but a ladder goes by the climb speed, and that one is negative.
    EXPECT_EQ(StepMotion::Duration(GraphEdgeKind::Ladder, 0.0f, 2.0f, 4.0f, -1.0f), 0.0f);
    EXPECT_EQ(StepMotion::Duration(GraphEdgeKind::Flying, 1.0f, 1.0f, -2.0f, 2.0f), 0.0f);
}

TEST(StepMotionTest, ADropFallsOffTheLedgeAndLandsOnTheTarget)
{
    const fpVector2 start(120.0f, 60.0f);
    const fpVector2 end(240.0f, 300.0f); // four rows down
    // One column is 120 pixels and one row 60, so these points are one tile across and four down.
    // The drop takes about 0.589 s, which keeps the sample at 0.5 s inside it.
    const float d = StepMotion::Duration(GraphEdgeKind::Drop, 1.0f, 4.0f, 4.0f, 4.0f);
    struct Case
    {
        float t;
        fpVector2 at;
    };
    // x eases out over the first second, y follows the fall (20 t^2 - 5 t) tiles.
    const Case cases[] = {
        {0.0f, start},
        {0.25f, {120.0f + 120.0f * (1.0f - Squared(0.25f / d - 1.0f)), 60.0f}},
        {0.5f, {120.0f + 120.0f * (1.0f - Squared(0.5f / d - 1.0f)), 60.0f + (20.0f * 0.25f - 2.5f) * 60.0f}},
        {d, end},
    };
    // At 0.25 s the fall is 1.25 - 1.25 = 0 rows, level with the ledge; at 0.5 s it is 2.5 rows, y
    // = 210. The x term reaches its full 120 pixels at t = d.
    for (const Case& c : cases) {
        const fpVector2 at = StepMotion::Position(GraphEdgeKind::Drop, start, end, c.t, d);
        EXPECT_NEAR(at.x, c.at.x, 0.01f) << c.t;
        EXPECT_NEAR(at.y, c.at.y, 0.01f) << c.t;
    }
}

TEST(StepMotionTest, ALongDropFallsAtTheCappedSpeedAfterThreeQuartersOfASecond)
{
    const fpVector2 start(0.0f, 0.0f);
    const fpVector2 end(120.0f, 600.0f);
    const float d = StepMotion::Duration(GraphEdgeKind::Drop, 1.0f, 10.0f, 4.0f, 4.0f);
    EXPECT_NEAR(StepMotion::Position(GraphEdgeKind::Drop, start, end, 0.75f, d).y, 7.5f * 60.0f, 0.01f);
    // 0.05 s past the cap adds 1.25 rows to the 7.5, which makes 8.75 rows or 525 pixels.
    EXPECT_NEAR(StepMotion::Position(GraphEdgeKind::Drop, start, end, 0.8f, d).y,
                (0.05f * 25.0f + 7.5f) * 60.0f, 0.01f);
    // Compared exactly: the end of the step is the target itself, with no rounding left over.
    EXPECT_EQ(StepMotion::Position(GraphEdgeKind::Drop, start, end, d, d).y, end.y);
}

TEST(StepMotionTest, AJumpBackRisesOverTheLedgeAndComesDownOnIt)
{
    const fpVector2 start(240.0f, 300.0f);
    const fpVector2 end(120.0f, 60.0f); // four rows up
    const float d = StepMotion::Duration(GraphEdgeKind::JumpUp, -1.0f, -4.0f, 4.0f, 4.0f);
    // 0.2236068 is sqrt(1 / 20), the time to fall one tile from rest, so this is the top of the
    // jump, one tile over the ledge.
    const fpVector2 peak = StepMotion::Position(GraphEdgeKind::JumpUp, start, end, d - 0.2236068f, d);
    EXPECT_LT(peak.y, end.y) << "above the ledge before it lands";
    const fpVector2 landed = StepMotion::Position(GraphEdgeKind::JumpUp, start, end, d, d);
    EXPECT_NEAR(landed.x, end.x, 0.01f);
    EXPECT_NEAR(landed.y, end.y, 0.5f);
}

TEST(StepMotionTest, OtherStepsGoStraight)
{
    const fpVector2 start(0.0f, 60.0f);
    const fpVector2 end(360.0f, 60.0f);
    // A third of the time covers a third of the 360 pixels.
    EXPECT_NEAR(StepMotion::Position(GraphEdgeKind::Walk, start, end, 0.25f, 0.75f).x, 120.0f, 0.01f);
    // A step of no duration stays at its start instead of dividing by zero.
    EXPECT_EQ(StepMotion::Position(GraphEdgeKind::Walk, start, end, 0.0f, 0.0f).x, start.x) << "no time";
}

} // namespace
} // namespace vek
