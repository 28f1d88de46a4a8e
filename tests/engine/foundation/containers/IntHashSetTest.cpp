#include "engine/foundation/containers/IntHashSet.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace vek {
namespace {

IntHashSet SetOf(const std::vector<int32_t>& keys)
{
    IntHashSet set;
    for (int32_t key : keys)
        set.Insert(key);
    return set;
}

void ExpectHoldsExactly(const IntHashSet& set, const std::vector<int32_t>& keys,
                        const std::vector<int32_t>& absent)
{
    EXPECT_EQ(set.Size(), keys.size());
    for (int32_t key : keys)
        EXPECT_TRUE(set.Contains(key)) << key;
    for (int32_t key : absent)
        EXPECT_FALSE(set.Contains(key)) << key;
}

TEST(IntHashSetTest, InsertReportsNewKeysOnly)
{
    IntHashSet set;
    EXPECT_EQ(set.Find(3), IntHashSet::npos);
    const auto [slot, inserted] = set.Insert(3);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(set.Find(3), slot);
    const auto [again, insertedAgain] = set.Insert(3);
    EXPECT_FALSE(insertedAgain);
    EXPECT_EQ(again, slot);
    EXPECT_EQ(set.Size(), 1u);
}

TEST(IntHashSetTest, GrowsThroughThePrimeTable)
{
    struct Case
    {
        size_t keys;
        size_t bucketCount;
    };
    // 7 slots hold 5 keys; each growth adds the slots the load limit kept free.
    const Case cases[] = {{1, 7}, {5, 7}, {6, 11}, {8, 11}, {9, 17}, {14, 29}};
    for (const Case& c : cases) {
        IntHashSet set;
        std::vector<int32_t> keys;
        for (size_t i = 0; i < c.keys; ++i) {
            keys.push_back(static_cast<int32_t>(i * 13 + 1));
            set.Insert(keys.back());
        }
        EXPECT_EQ(set.BucketCount(), c.bucketCount) << c.keys << " keys";
        ExpectHoldsExactly(set, keys, {0, 2});
    }
}

TEST(IntHashSetTest, EraseShiftsDisplacedKeysBack)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> keys;
        int32_t erased;
    };
    // In 7 slots: 0, 7 and 14 share home slot 0; 1 is pushed out of its home by them; 6 wraps around.
    const Case cases[] = {
        {"head of a run", {0, 7, 14, 1}, 0}, {"middle of a run", {0, 7, 14, 1}, 7},
        {"end of a run", {0, 7, 14, 1}, 1},  {"run wrapping past the end", {6, 13, 20, 0}, 6},
        {"negative keys", {-1, -8, 3}, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntHashSet set = SetOf(c.keys);
        ASSERT_EQ(set.BucketCount(), 7u);
        EXPECT_TRUE(set.Erase(c.erased));
        EXPECT_FALSE(set.Erase(c.erased));
        std::vector<int32_t> rest;
        for (int32_t key : c.keys) {
            if (key != c.erased)
                rest.push_back(key);
        }
        ExpectHoldsExactly(set, rest, {c.erased});
    }
}

TEST(IntHashSetTest, CopyIsSizedForItsKeys)
{
    IntHashSet source = SetOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (int32_t key = 4; key <= 10; ++key)
        source.Erase(key);
    const IntHashSet copy(source);
    EXPECT_EQ(copy.BucketCount(), 7u);
    ExpectHoldsExactly(copy, {1, 2, 3}, {4});
    EXPECT_EQ(IntHashSet(IntHashSet()).BucketCount(), 0u);
}

TEST(IntHashSetTest, ClearKeepsTheSlots)
{
    IntHashSet set = SetOf({1, 2, 3, 4, 5, 6});
    set.Clear();
    EXPECT_EQ(set.BucketCount(), 11u);
    ExpectHoldsExactly(set, {}, {1, 6});
    set.Insert(6);
    ExpectHoldsExactly(set, {6}, {1});
}

TEST(IntHashSetTest, CollidingKeysGrowInsteadOfOverflowingTheProbeByte)
{
    // 300 keys fit 389 slots by load, but as multiples of 389 they would all share one home slot there,
    // a run longer than a probe byte can measure.
    IntHashSet set;
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < 300; ++i) {
        keys.push_back(i * 389);
        set.Insert(keys.back());
    }
    EXPECT_EQ(set.BucketCount(), 521u);
    ExpectHoldsExactly(set, keys, {1, 389 * 300});
}

TEST(IntHashSetTest, InsertionShiftsARunForwardRaisingTheMovedDistances)
{
    // In 7 slots: 1 sits at home, 8 one past its home; 7 (home 0, behind 0) takes slot 1 from 1, which is
    // richer, and pushes 1 and 8 one slot on. 8 is then found only if its distance grew to 2.
    IntHashSet set = SetOf({1, 8, 0, 7});
    ASSERT_EQ(set.BucketCount(), 7u);
    const std::pair<int32_t, size_t> slots[] = {{0, 0}, {7, 1}, {1, 2}, {8, 3}};
    for (const auto& [key, slot] : slots)
        EXPECT_EQ(set.Find(key), slot) << key;
    EXPECT_EQ(set.Find(15), IntHashSet::npos);

    ASSERT_TRUE(set.Erase(7));
    const std::pair<int32_t, size_t> shiftedBack[] = {{0, 0}, {1, 1}, {8, 2}};
    for (const auto& [key, slot] : shiftedBack)
        EXPECT_EQ(set.Find(key), slot) << key;
}

TEST(IntHashSetTest, AgreesWithAnOrderedSetOverRandomChanges)
{
    // Keys from a narrow range of multiples collide often, so runs form, shift and shrink all the time.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> pick(-300, 300);
    std::uniform_int_distribution<int> action(0, 9);
    IntHashSet set;
    std::set<int32_t> expected;
    for (int step = 0; step < 20000; ++step) {
        const int32_t key = pick(random) * 7;
        if (action(random) < 6)
            ASSERT_EQ(set.Insert(key).second, expected.insert(key).second) << "step " << step;
        else
            ASSERT_EQ(set.Erase(key), expected.erase(key) == 1) << "step " << step;
        ASSERT_EQ(set.Size(), expected.size()) << "step " << step;
        if (step % 500 == 0) {
            const IntHashSet copy(set);
            for (int32_t probe = -2100; probe <= 2100; ++probe) {
                ASSERT_EQ(set.Contains(probe), expected.contains(probe))
                    << "step " << step << " key " << probe;
                ASSERT_EQ(copy.Contains(probe), expected.contains(probe)) << "copy, key " << probe;
            }
        }
    }
}

} // namespace
} // namespace vek
