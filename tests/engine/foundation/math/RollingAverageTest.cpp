/*
 * Checks an average over a fixed number of recent samples by feeding it sequences and reading back
 * its slots, sum, fill count and mean.
 */
#include "engine/foundation/math/RollingAverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

TEST(RollingAverageTest, KeepsTheLastSamples)
{
    struct Case
    {
        std::vector<float> added;
        std::vector<float> samples;
        float sum;
        size_t filled;
        float average;
    };
    // A fourth sample overwrites the oldest slot in place, so 1, 2, 3, 4 leaves {4, 2, 3} with sum
    // 9. Until the window is full the mean divides by the filled count, so a single 6 averages 6
    // and not 2.
    const Case cases[] = {
        {{}, {0, 0, 0}, 0, 0, 0},
        {{6}, {6, 0, 0}, 6, 1, 6},
        {{1, 2, 3}, {1, 2, 3}, 6, 3, 2},
        {{1, 2, 3, 4}, {4, 2, 3}, 9, 3, 3},
        // The running sum swallows the 1s next to 1e8 and ends at -2; the exact sum at the wrap gives 0.
        {{1e8f, 1, 1, 0, 0, 0}, {0, 0, 0}, 0, 3, 0},
    };
    for (const Case& c : cases) {
        RollingAverage average(3);
        for (float sample : c.added)
            average.Add(sample);
        EXPECT_EQ(average.Samples(), c.samples);
        EXPECT_FLOAT_EQ(average.Sum(), c.sum);
        EXPECT_EQ(average.Filled(), c.filled);
        EXPECT_FLOAT_EQ(average.Average(), c.average);
    }
}

TEST(RollingAverageTest, ResetForgetsEverything)
{
    RollingAverage average(2);
    average.Add(5);
    average.Add(7);
    average.Reset();
    // The mean of no samples is 0 and not a division by zero.
    EXPECT_EQ(average.Average(), 0.0f);
    average.Add(1);
    EXPECT_EQ(average.Samples(), (std::vector<float>{1, 0}));
    // Had the fill count of 2 survived the reset, this would be 0.5.
    EXPECT_EQ(average.Average(), 1.0f);
}

} // namespace
} // namespace vek
