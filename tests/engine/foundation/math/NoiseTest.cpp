#include "engine/foundation/math/SimplexNoise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vek {
namespace {

TEST(NoiseTest, OneDimensionalValues)
{
    struct Case
    {
        float x;
        float value;
    };
    // At x = 0.5 the cell is 0 with permutation entries 151 and 160: gradients 8 and 1, each weighted by
    // (1 - 0.25)^4, so 0.395 * 0.31640625 * (8 * 0.5 - 1 * 0.5).
    const Case cases[] = {
        {0.5f, 0.437431640625f},
        {0, 0},
        {3, 0},
        {-7, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SimplexNoise1(c.x), c.value, 1e-6f) << c.x;
    EXPECT_NEAR(SimplexNoise1Normalized(0.5f), 0.7187158203125f, 1e-6f);
}

TEST(NoiseTest, NegativeWholeSkewedCoordinatesFallIntoTheCellBelow)
{
    // Here x + s is -2 and -7: the point lies on a cell boundary, and the reference kernels are not quite
    // continuous there, so the cell below (the rule for 0 and negative whole numbers) and the cell above
    // give sums about 0.001 and 0.004 apart. Expected values worked out in double precision.
    struct Case
    {
        float x, y, z;
        float value;
    };
    const Case cases[] = {
        {-1.5f, 0.0f, 0.0f, -0.4802f},          // the cell above gives -0.481267
        {-6.0f, 1.5f, 1.5f, 0.32226666666667f}, // the cell above gives 0.326
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SimplexNoise3(c.x, c.y, c.z), c.value, 2e-6f) << c.x << ", " << c.y << ", " << c.z;
}

TEST(NoiseTest, StaysInRangeAndVariesSmoothly)
{
    for (float x = -300.0f; x < 300.0f; x += 0.173f) {
        const float n1 = SimplexNoise1(x);
        ASSERT_LE(std::fabs(n1), 1.0f) << x;
        ASSERT_LT(std::fabs(SimplexNoise1(x + 1e-3f) - n1), 0.02f) << x;
        const float n3 = SimplexNoise3(x, x * 0.37f, -x * 0.71f);
        ASSERT_LE(std::fabs(n3), 1.0f) << x;
        ASSERT_LT(std::fabs(SimplexNoise3(x + 1e-3f, x * 0.37f, -x * 0.71f) - n3), 0.05f) << x;
        const float normalized = SimplexNoise3Normalized(x, 1.5f, 2.5f);
        ASSERT_GE(normalized, 0.0f);
        ASSERT_LE(normalized, 1.0f);
    }
}

TEST(NoiseTest, ThreeDimensionalNoiseIsNotFlat)
{
    // Guards the simplex corner selection: a broken one tends to cancel to zero or repeat per cell.
    float minimum = 1.0f;
    float maximum = -1.0f;
    for (int i = 0; i < 1000; ++i) {
        const float n = SimplexNoise3(i * 0.31f, i * 0.17f, i * 0.05f);
        minimum = std::min(minimum, n);
        maximum = std::max(maximum, n);
    }
    EXPECT_LT(minimum, -0.5f);
    EXPECT_GT(maximum, 0.5f);
    EXPECT_NE(SimplexNoise3(0.2f, 0.3f, 0.4f), SimplexNoise3(1.2f, 1.3f, 1.4f));
}

TEST(NoiseTest, FractalSumIsAWeightedMean)
{
    const float x = 0.37f;
    EXPECT_FLOAT_EQ(FractalNoise1(1, x, 0.5f), SimplexNoise1Normalized(x));
    const float expected = (SimplexNoise1Normalized(x) + 0.5f * SimplexNoise1Normalized(2 * x) +
                            0.25f * SimplexNoise1Normalized(4 * x)) /
                           1.75f;
    EXPECT_FLOAT_EQ(FractalNoise1(3, x, 0.5f), expected);
}

} // namespace
} // namespace vek
