/*
 * Checks the weighted random choice among AI orders and the shuffling of ids. Each candidate
 * carries its distance below the best weight and a sigma, from which a Gaussian weight is
 * computed, and an entry is then drawn in proportion to these weights. The generators have fixed
 * seeds, so the counts and orders come out the same on each run.
 */
#include "game/actions/ai/OrderSelection.h"
#include "engine/foundation/math/Random.h"
#include "game/actions/ai/AIOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace vek {
namespace {

// The first order must have the highest weight, since the distances are taken from it. The entries
// point into the vector, which therefore has to outlive the list and keep its size.
std::vector<SelectionEntry> EntriesBelowBest(const std::vector<AIOrder>& orders, float sigma)
{
    std::vector<SelectionEntry> list;
    for (size_t i = 0; i < orders.size(); ++i)
        list.push_back({&orders[i], int32_t(i), 1.0f, orders[0].Weight - orders[i].Weight, sigma, 0.0f});
    return list;
}

// A lone candidate is at distance 0 from itself, so neither its negative weight nor the sigma can
// keep it from being drawn.
TEST(OrderSelectionTest, ASingleCandidateIsAlwaysDrawn)
{
    std::vector<AIOrder> orders(1);
    orders[0].Weight = -7.0f;
    Random random(11);
    for (const float sigma : {0.01f, 1.0f, 100.0f}) {
        std::vector<SelectionEntry> list = EntriesBelowBest(orders, sigma);
        for (int draw = 0; draw < 1000; ++draw) {
            const SelectionEntry* picked = PickWeightedRandom(list, random, 0.0f);
            ASSERT_NE(picked, nullptr) << "sigma " << sigma;
            EXPECT_EQ(picked->Index, 0);
        }
    }
}

TEST(OrderSelectionTest, WeightsOneAndTwoBelowTheBestAreDrawnOnTheGaussian)
{
    std::vector<AIOrder> orders(3);
    orders[0].Weight = 4.0f;
    orders[1].Weight = 3.0f;
    orders[2].Weight = 2.0f;
    std::vector<SelectionEntry> list = EntriesBelowBest(orders, 1.0f);
    // The weight is exp(-d² / (2 sigma²)): distances 0, 1 and 2 give 1, 0.60653 and 0.13534, which
    // add up to 1.74187.
    EXPECT_NEAR(ComputeSelectionWeights(list, 0.0f), 1.0f + 0.60653f + 0.13534f, 1e-4f);
    Random random(2024);
    std::array<int, 3> counts{};
    constexpr int kDraws = 20000;
    for (int draw = 0; draw < kDraws; ++draw) {
        const SelectionEntry* picked = PickWeightedRandom(list, random, 0.0f);
        ASSERT_NE(picked, nullptr);
        ++counts[size_t(picked->Index)];
    }
    // Each weight divided by the sum, for example 0.60653 / 1.74187 = 0.348. At 20000 draws the
    // standard error is at most about 0.0035, so a tolerance of 0.01 leaves room for chance.
    const std::array<double, 3> expected = {0.574, 0.348, 0.078};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(double(counts[i]) / kDraws, expected[i], 0.01) << "candidate " << i;
}

TEST(OrderSelectionTest, TiedCandidatesWeighOneEach)
{
    std::vector<AIOrder> orders(3);
    for (AIOrder& order : orders)
        order.Weight = 2.5f;
    std::vector<SelectionEntry> list = EntriesBelowBest(orders, 0.3f);
    EXPECT_FLOAT_EQ(ComputeSelectionWeights(list, 0.0f), 3.0f);
}

TEST(OrderSelectionTest, ShuffleIdsIsAPermutationThatOneSeedRepeats)
{
    std::vector<uint32_t> ids(9);
    std::iota(ids.begin(), ids.end(), 1u);
    std::vector<uint32_t> first = ids;
    std::vector<uint32_t> second = ids;
    Random a(5);
    Random b(5);
    ShuffleIds(first, a);
    ShuffleIds(second, b);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, ids) << "nine ids are moved";
    // Sorting back to 1 to 9 shows that no id was lost or doubled.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, ids);
    std::vector<uint32_t> empty;
    ShuffleIds(empty, a);
    EXPECT_TRUE(empty.empty());
}

} // namespace
} // namespace vek
