/*
 * Checks the angle, vector, colour, compass and matrix helpers, mostly through tables of inputs
 * and expected values. Angles are in radians and follow three conventions that are easily mixed
 * up: a vector's own angle lies in [0, 2 pi), signed angles between vectors lie in (-pi, pi], and
 * clamping to an arc may return values outside both. The remaining tests fix edge rules such as
 * strict tolerances, truncation and the result for unknown names.
 */
#include "engine/foundation/math/Angle.h"
#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/CompassDirection.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vek {
namespace {

void ExpectVectorNear(const fpVector2& actual, const fpVector2& expected, const std::string& label)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << label;
}

TEST(AngleTest, VectorAngleLiesInZeroToTwoPi)
{
    struct angleCase
    {
        fpVector2 v;
        float expected;
    };
    const std::vector<angleCase> cases = {
        {{1, 0}, 0.0f}, {{0, 1}, kPi / 2}, {{-1, 0}, kPi}, {{0, -1}, 3 * kPi / 2}, {{1, -1}, 7 * kPi / 4},
    };
    for (const angleCase& c : cases) {
        const float angle = c.v.Angle();
        EXPECT_NEAR(angle, c.expected, 1e-5f) << c.v.x << ", " << c.v.y;
        // Checked apart from the value, because the tolerance above would also accept an angle
        // just under 0.
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, kTwoPi);
    }
}

TEST(AngleTest, DifferenceTakesTheShortWayRound)
{
    struct differenceCase
    {
        float a;
        float b;
        float expected;
    };
    // The result is b - a brought to the short way round by whole turns. From 13 to 0 two turns
    // are needed: -13 + 4 pi is about -0.434.
    const std::vector<differenceCase> cases = {
        {0.1f, 6.2f, 6.1f - kTwoPi}, // about -0.183
        {6.2f, 0.1f, kTwoPi - 6.1f},       {0.5f, 1.5f, 1.0f}, {1.5f, 0.5f, -1.0f}, {-0.5f, 0.5f, 1.0f},
        {13.0f, 0.0f, kTwoPi * 2 - 13.0f}, {1.0f, 1.0f, 0.0f},
    };
    for (const differenceCase& c : cases)
        EXPECT_NEAR(AngleDifference(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    // A plain number here keeps this check independent of kTwoPi, which the table's expected
    // values are built from.
    EXPECT_NEAR(AngleDifference(0.1f, 6.2f), -0.1832f, 1e-4f);
}

// The result is the angle of a minus the angle of b, so swapping the vectors changes the sign.
// Opposite vectors are the exception and give +pi in both orders; a tiny step below the axis jumps
// to nearly -pi. Vector lengths play no part.
TEST(AngleTest, SignedAngleBetweenMeasuresFromTheSecondVectorIntoMinusPiToPi)
{
    struct betweenCase
    {
        fpVector2 a;
        fpVector2 b;
        float expected;
    };
    const std::vector<betweenCase> cases = {
        {{0, 1}, {1, 0}, kPi / 2},
        {{1, 0}, {0, 1}, -kPi / 2},
        {{-1, 0}, {1, 0}, kPi},
        {{1, 0}, {-1, 0}, kPi},
        {{1, 1}, {1, 1}, 0.0f},
        {{0, -3}, {-2, 0}, kPi / 2},
        {{-1, -0.0001f}, {1, 0}, -kPi + 0.0001f},
    };
    for (const betweenCase& c : cases)
        EXPECT_NEAR(SignedAngleBetween(c.a, c.b), c.expected, 1e-4f) << c.a.x << ", " << c.a.y;
}

TEST(AngleTest, ClampToArcKeepsInsideAnglesAndReturnsTheNearerEndUnwrapped)
{
    struct clampCase
    {
        float angle;
        float centre;
        float halfWidth;
        float expected;
    };
    const std::vector<clampCase> cases = {
        {0.3f, 0.0f, 0.5f, 0.3f},   {1.0f, 0.0f, 0.5f, 0.5f},
        {3.0f, 0.0f, 3.2f, 3.0f},   // half width of pi or more covers everything
        {6.0f, 0.0f, 0.5f, 6.0f},   // inside across the wrap, returned as given
        {-1.0f, 0.0f, 0.5f, -0.5f}, // the lower end, not wrapped into [0, 2 pi)
        {5.0f, 0.0f, 0.5f, -0.5f},  {0.5f + 0.000005f, 0.0f, 0.5f, 0.5f + 0.000005f}, // within the tolerance
    };
    for (const clampCase& c : cases)
        EXPECT_NEAR(ClampAngleToArc(c.angle, c.centre, c.halfWidth), c.expected, 1e-6f)
            << c.angle << " in " << c.centre << " +- " << c.halfWidth;
}

TEST(VectorTest, RotationTurnsCounterClockwiseInPlaceOrAsACopy)
{
    ExpectVectorNear(fpVector2(1, 0).Rotated(kPi / 2), {0, 1}, "quarter turn");
    ExpectVectorNear(fpVector2(2, 1).Rotated(kPi), {-2, -1}, "half turn");
    ExpectVectorNear(AngleToVector(kPi / 2), {0, 1}, "angle to vector");
    fpVector2 v(0, 3);
    // Rotate changes the vector itself, while Rotated above returns a new one.
    v.Rotate(-kPi / 2);
    ExpectVectorNear(v, {3, 0}, "in place");
}

TEST(VectorTest, NormalizedGivesUnitLengthOrZero)
{
    ExpectVectorNear(Normalized({3, 4}), {0.6f, 0.8f}, "3-4-5");
    EXPECT_EQ(Normalized({0, 0}), fpVector2(0, 0));
}

// Every component must differ by less than epsilon, so an epsilon of 0 makes even identical
// vectors unequal. The value 0.25 is exact in binary, which puts those cases precisely on the
// limit.
TEST(VectorTest, EqualsWithinIsStrict)
{
    struct equalsCase
    {
        fpVector2 a;
        fpVector2 b;
        float epsilon;
        bool expected;
    };
    const std::vector<equalsCase> cases = {
        {{0, 0}, {0.05f, -0.05f}, 0.1f, true},
        {{0, 0}, {0.25f, 0}, 0.25f, false},
        {{0, 0}, {0, 0.25f}, 0.25f, false},
        {{1, 1}, {1, 1}, 0.0f, false},
    };
    for (const equalsCase& c : cases)
        EXPECT_EQ(c.a.EqualsWithin(c.b, c.epsilon), c.expected) << c.b.x << ", " << c.b.y;
    EXPECT_TRUE(Color4(1, 0, 0, 1).EqualsWithin({1, 0.01f, 0, 0.99f}, 0.02f));
    // Only alpha differs, by exactly the epsilon, so this covers both the strict limit and the
    // fourth component.
    EXPECT_FALSE(Color4(1, 0, 0, 1).EqualsWithin({1, 0, 0, 0.5f}, 0.5f));
}

TEST(VectorTest, IntegerConversionTruncatesTowardZero)
{
    // Rounding down would give -2 for -1.7.
    EXPECT_EQ(iVector2(fpVector2(-1.7f, 2.9f)), iVector2(-1, 2));
    EXPECT_EQ(fpVector2(iVector2(-3, 7)), fpVector2(-3, 7));
}

TEST(VectorTest, IntegerLengthIsTruncated)
{
    EXPECT_EQ(iVector2(3, 4).Length(), 5);
    EXPECT_EQ(iVector2(1, 1).Length(), 1);
    // The square root of 50 is about 7.07, and the fraction is dropped.
    EXPECT_EQ(iVector2(-5, 5).Length(), 7);
    EXPECT_EQ(iVector2(0, 0).Length(), 0);
}

// Codes 1 to 8 run clockwise from north, and 0 means no match. The whole string has to match:
// capitals, a leading space or an extra letter all give 0.
TEST(CompassDirectionTest, ParsesLowerCaseNamesOnly)
{
    struct parseCase
    {
        const char* name;
        int expected;
    };
    const std::vector<parseCase> cases = {
        {"n", 1}, {"ne", 2}, {"e", 3}, {"se", 4}, {"s", 5},   {"sw", 6},
        {"w", 7}, {"nw", 8}, {"N", 0}, {"", 0},   {"nne", 0}, {" n", 0},
    };
    for (const parseCase& c : cases)
        EXPECT_EQ(ParseCompassDirection(c.name), c.expected) << '"' << c.name << '"';
}

TEST(MatrixTest, QuaternionRotatesColumnMajor)
{
    EXPECT_EQ(QuaternionToMatrix(0, 0, 0, 1), fpMatrix4::Identity());

    // A quarter turn about z takes the x axis to the y axis.
    const float s = std::sqrt(0.5f);
    // The arguments are x, y, z, w. A quaternion holds the sine and cosine of half the angle, and
    // s is both for 45 degrees, hence a turn of 90.
    const fpMatrix4 m = QuaternionToMatrix(0, 0, s, s);
    // In column-major order the first four numbers are the image of the x axis, (0, 1, 0), and the
    // next four that of the y axis, (-1, 0, 0). Read as rows, the same list would describe the
    // opposite turn.
    const std::vector<float> expected = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(m.m[i], expected[i], 1e-6f) << "element " << i;

    // A half turn about x flips y and z.
    const fpMatrix4 flip = QuaternionToMatrix(1, 0, 0, 0);
    // Elements 0, 5 and 10 are the diagonal, so they hold the x, y and z factors of the flip.
    EXPECT_FLOAT_EQ(flip.m[5], -1.0f);
    EXPECT_FLOAT_EQ(flip.m[10], -1.0f);
    EXPECT_FLOAT_EQ(flip.m[0], 1.0f);
}

} // namespace
} // namespace vek
