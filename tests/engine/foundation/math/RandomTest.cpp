/*
 * Pins the random number generator to fixed numbers, so that a change to its step or its scaling
 * shows up as a changed draw. The two state words z and w determine what comes next, which is why
 * tests build generators from chosen pairs, copy them or restore them, and then compare draws. The
 * shared global generator has to be initialized before it is fetched; a fixture does that, except
 * where its lifetime is the subject.
 */
#include "engine/foundation/math/Random.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace vek {
namespace {

// Seeds the global generator for one test and removes it afterwards.
class GlobalRandomTest : public ::testing::Test
{
protected:
    void SetUp() override { Random::InitGlobal(1); }
    void TearDown() override { Random::ShutdownGlobal(); }
};

TEST_F(GlobalRandomTest, SeedOneGivesTheKnownStateAndDraws)
{
    // The state is read before the first draw, because each draw moves it on.
    Random& random = Random::GetGlobal();
    uint32_t z = 0, w = 0;
    random.GetState(z, w);
    EXPECT_EQ(z, 1u);
    EXPECT_EQ(w, 16052147u);
    EXPECT_EQ(random.NextUInt32(), 23021136u);
    EXPECT_EQ(random.NextUInt32(), 2591938816u);
    EXPECT_EQ(random.NextUInt32(), 2386420559u);
}

// The first three draws of seed 1, 23021136, 2591938816 and 2386420559, through each derived operation.
TEST_F(GlobalRandomTest, DerivedDrawsScaleTheKnownDraws)
{
    struct derivedCase
    {
        const char* name;
        std::function<float(Random&)> draw;
        std::vector<float> expected;
    };
    // A draw acts as a fraction of 2^32: 2591938816 is about 0.6035, so NextInt(100) gives 60 and
    // RangeInt(-10, 10) gives -10 + 12 = 2. Integer results round down and not toward zero, so
    // NextInt(-1) turns -0.0054 into -1.
    const std::vector<derivedCase> cases = {
        {"NextInt(100)", [](Random& r) { return float(r.NextInt(100)); }, {0, 60, 55}},
        {"NextInt(-1)", [](Random& r) { return float(r.NextInt(-1)); }, {-1, -1, -1}},
        {"RangeInt(-10, 10)", [](Random& r) { return float(r.RangeInt(-10, 10)); }, {-10, 2, 1}},
        {"NextFloat", [](Random& r) { return r.NextFloat(); }, {0.0053600259f, 0.6034827828f, 0.5556318164f}},
        {"NextFloatTo(10)",
         [](Random& r) { return r.NextFloatTo(10); },
         {0.053600259f, 6.034827709f, 5.556318283f}},
        {"RangeFloat(10, 20)",
         [](Random& r) { return r.RangeFloat(10, 20); },
         {10.0536003f, 16.0348282f, 15.5563183f}},
    };
    for (const derivedCase& c : cases) {
        // A new generator per case, in the state that seed 1 leads to, lets each operation see the
        // same three draws.
        Random random(1, 16052147);
        for (float expected : c.expected)
            EXPECT_NEAR(c.draw(random), expected, 1e-5f) << c.name;
    }
}

// Callers can mix kinds of draws and count on one step each, even where the range leaves no choice
// or the result is a vector. A kind that took no step or two would put the two generators out of
// line, and their next draws would differ.
TEST(RandomTest, EveryKindOfDrawAdvancesExactlyOneStep)
{
    const std::vector<std::function<void(Random&)>> draws = {
        [](Random& r) { r.NextInt(0); },        [](Random& r) { r.NextInt(1); },
        [](Random& r) { r.RangeInt(5, 5); },    [](Random& r) { r.NextFloat(); },
        [](Random& r) { r.NextFloatTo(3.0f); }, [](Random& r) { r.RangeFloat(-1.0f, 1.0f); },
        [](Random& r) { r.UnitVector(); },
    };
    for (size_t i = 0; i < draws.size(); ++i) {
        Random drawn(12345, 678910);
        Random reference = drawn;
        draws[i](drawn);
        reference.NextUInt32();
        EXPECT_EQ(drawn.NextUInt32(), reference.NextUInt32()) << "draw " << i;
    }
}

// The integer upper bound is exclusive, so NextInt(1) has just 0 to give. NextInt(0) and equal
// bounds return the lower end instead of failing.
TEST(RandomTest, DegenerateRangesGiveTheirOnlyValue)
{
    Random random(777, 888);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(random.NextInt(1), 0);
        EXPECT_EQ(random.NextInt(0), 0);
        EXPECT_EQ(random.RangeInt(5, 5), 5);
        EXPECT_EQ(random.RangeFloat(2.5f, 2.5f), 2.5f);
    }
}

TEST(RandomTest, IntegerDrawsStayInTheirRange)
{
    Random random(42, 4242);
    for (int i = 0; i < 1000; ++i) {
        const int n = random.NextInt(7);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 7);
        const int r = random.RangeInt(-3, 4);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 4);
    }
}

// Zero in both words is a fixed point: stepping it yields zero again.
TEST(RandomTest, ZeroStateDrawsZeroForever)
{
    Random random(0, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(random.NextUInt32(), 0u);
}

TEST(RandomTest, TopDrawGivesExactlyOneAsFloat)
{
    // Steps to z = 0xFFFF and w = 0xFFFF, so the draw is 0xFFFFFFFF.
    const Random top((11535u << 16) | 3u, 0xFFFF0000u);
    Random raw = top;
    ASSERT_EQ(raw.NextUInt32(), 0xFFFFFFFFu);
    Random asFloat = top;
    // A float has 24 significant bits, so the top draw rounds to exactly 1. NextFloat can
    // therefore reach its upper end, unlike the integer draws.
    EXPECT_EQ(asFloat.NextFloat(), 1.0f);
}

TEST(RandomTest, RestoredStateResumesTheSequence)
{
    Random random(2024, 31);
    random.NextUInt32();
    uint32_t z = 0, w = 0;
    random.GetState(z, w);
    const uint32_t next = random.NextUInt32();

    // Starts from the state that draws zeros, so the match below comes from the restored words.
    Random resumed(0, 0);
    resumed.SetState(z, w);
    EXPECT_EQ(resumed.NextUInt32(), next);
}

TEST(RandomTest, UnitVectorsHaveLengthOne)
{
    Random random(5, 6);
    for (int i = 0; i < 100; ++i)
        EXPECT_NEAR(random.UnitVector().Length(), 1.0f, 1e-6f);
}

// Uses no fixture, because the first check needs a process without a global generator.
TEST(RandomTest, GlobalInstanceExistsOnlyBetweenInitAndShutdown)
{
    EXPECT_THROW(Random::GetGlobal(), CheckReleaseError);
    Random::InitGlobal(9);
    EXPECT_NO_THROW(Random::GetGlobal());
    Random::ShutdownGlobal();
    EXPECT_THROW(Random::GetGlobal(), CheckReleaseError);
}

TEST(RandomTest, ClockSeedIsHundredthsFoldedBelowTheLargestInt)
{
    struct seedCase
    {
        double seconds;
        uint32_t expected;
    };
    // Seconds times 100 are cut to a whole number, and 2147483647 is taken off larger values:
    // 3.0e7 gives 3000000000 - 2147483647 = 852516353. 0.019 gives 1.9, hence 1, and a negative
    // time wraps around as unsigned.
    const std::vector<seedCase> cases = {
        {1.5, 150u}, {0.019, 1u}, {3.0e7, 852516353u}, {21474836.5, 3u}, {-1.5, static_cast<uint32_t>(-150)},
    };
    for (const seedCase& c : cases)
        EXPECT_EQ(Random::SeedFromClock(c.seconds), c.expected) << c.seconds;
}

} // namespace
} // namespace vek
