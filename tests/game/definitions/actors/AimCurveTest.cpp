/*
 * Checks how an aim curve of nine poses turns an angle into an offset and a pose angle, and how
 * two vectors are blended. A numbered curve makes the source pose readable from the result. A
 * curve spans either a half turn, mirrored for the other side, or a whole turn.
 */
#include "game/definitions/actors/AimCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vek {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Pose i has offset (i + 1, 10) and angle i / 10, so a result shows which pose (or blend) it came from.
AimCurve NumberedCurve(bool wholeTurn)
{
    AimCurve curve;
    curve.wholeTurn = wholeTurn;
    for (int i = 0; i < 9; ++i)
        curve.poses[i] = {{float(i + 1), 10.0f}, float(i) / 10.0f};
    return curve;
}

TEST(AimCurve, AnglesPickTheirPoses)
{
    // In half-turn mode poses 0 to 8 run from pi/2 down to -pi/2, so angle 0 is pose 4. Angles on
    // the other side are mirrored: 3pi/4 is looked up as pi/4, pose 2, then x becomes -3 and the
    // angle pi - 0.2. In whole-turn mode a pose covers pi/4, so pi is pose 4.
    const struct
    {
        bool wholeTurn;
        float angle;
        fpVector2 offset;
        float poseAngle;
    } cases[] = {
        {false, kPi / 2, {1, 10}, 0.0f},    {false, 0.0f, {5, 10}, 0.4f},
        {false, -kPi / 2, {9, 10}, 0.8f},   {false, 3 * kPi / 2, {9, 10}, 0.8f},
        {false, kPi, {-5, 10}, kPi - 0.4f}, {false, 3 * kPi / 4, {-3, 10}, kPi - 0.2f},
        {true, 0.0f, {1, 10}, 0.0f},        {true, kPi, {5, 10}, 0.4f},
        {true, kPi / 4, {2, 10}, 0.1f},
    };
    for (const auto& c : cases) {
        const AimPose pose = NumberedCurve(c.wholeTurn).Evaluate(c.angle);
        EXPECT_NEAR(pose.offset.x, c.offset.x, 1e-3f) << c.wholeTurn << ' ' << c.angle;
        EXPECT_NEAR(pose.offset.y, c.offset.y, 1e-3f) << c.wholeTurn << ' ' << c.angle;
        EXPECT_NEAR(pose.angle, c.poseAngle, 1e-4f) << c.wholeTurn << ' ' << c.angle;
    }
    // Just below a whole turn the result stays near pose 8 and doesn't wrap to pose 0.
    const AimPose nearlyWhole = NumberedCurve(true).Evaluate(2 * kPi - 0.001f);
    EXPECT_NEAR(nearlyWhole.angle, 0.8f, 1e-3f);
    EXPECT_NEAR(nearlyWhole.offset.x, 9.0f, 0.01f);
}

TEST(AimCurve, NewCurveIsCleared)
{
    const AimCurve curve;
    EXPECT_EQ(curve.pivotHeight, 0.0f);
    EXPECT_FALSE(curve.wholeTurn);
    for (const AimPose& pose : curve.poses) {
        EXPECT_EQ(pose.offset, fpVector2(0, 0));
        EXPECT_EQ(pose.angle, 0.0f);
    }
    EXPECT_EQ(curve.Evaluate(1.0f).offset, fpVector2(0, 0));
}

TEST(SlerpVector2, BlendsByAngleOrStraightWhenDegenerate)
{
    // A quarter turn blended halfway stays on the circle, at sqrt(0.5) per axis instead of 0.5.
    // Opposite or zero vectors have no usable angle between them and are blended in a straight
    // line.
    const struct
    {
        fpVector2 p, q;
        float u;
        fpVector2 expected;
    } cases[] = {
        {{2, 0}, {2, 0}, 0.5f, {2, 0}}, {{1, 0}, {-1, 0}, 0.25f, {0.5f, 0}},
        {{0, 0}, {4, 2}, 0.5f, {2, 1}}, {{1, 0}, {0, 1}, 0.5f, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {{2, 0}, {0, 2}, 1.0f, {0, 2}},
    };
    for (const auto& c : cases) {
        const fpVector2 result = SlerpVector2(c.p, c.q, c.u);
        EXPECT_NEAR(result.x, c.expected.x, 1e-4f)
            << c.p.x << ',' << c.p.y << " to " << c.q.x << ',' << c.q.y;
        EXPECT_NEAR(result.y, c.expected.y, 1e-4f)
            << c.p.x << ',' << c.p.y << " to " << c.q.x << ',' << c.q.y;
    }
}

} // namespace
} // namespace vek
