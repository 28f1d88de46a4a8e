/*
 * Checks how hit feedback lives in the world's HitFlashes and HitShakes lists. The fixture builds
 * a battle with one spawned actor as the target; the tests ask for feedback with Flash or Shake,
 * pass time with Update and read the lists directly. Update runs this one simulator, so time moves
 * only by the steps written out.
 */
#include "game/mission/presentation/HitFeedbackSimulator.h"
#include "engine/foundation/math/Easing.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vek {
namespace {

class HitFeedbackSimulatorTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        target = SpawnActor("ava").Id;
    }

    HitFeedbackSimulator& Feedback() const { return simulator->GetHitFeedbackSimulator(); }
    void Update(float dt) { Feedback().Update(UpdateInfo{dt, 0.0, false}); }

    uint32_t target = 0;
};

TEST_F(HitFeedbackSimulatorTest, AFlashStartsRestartsAndEndsOnTheFrameItsTimeRunsOut)
{
    struct Case
    {
        const char* name;
        float duration;
        bool kept;
    };
    for (const Case& c :
         {Case{"no time", 0.0f, false}, Case{"negative", -1.0f, false}, Case{"half a second", 0.5f, true}}) {
        SCOPED_TRACE(c.name);
        // The kept case comes last, so its 0.5 s flash is still listed for the steps after the
        // loop.
        world->HitFlashes.clear();
        Feedback().Flash(target, c.duration);
        EXPECT_EQ(world->HitFlashes.size(), c.kept ? 1u : 0u);
    }
    Update(0.25f);
    EXPECT_EQ(world->HitFlashes.at(0).TimeLeft, 0.25f);
    Feedback().Flash(target, 1.0f);
    ASSERT_EQ(world->HitFlashes.size(), 1u) << "one entry per entity";
    EXPECT_EQ(world->HitFlashes[0].TimeLeft, 1.0f);
    EXPECT_EQ(world->HitFlashes[0].Duration, 1.0f);
    Update(0.5f);
    EXPECT_EQ(world->HitFlashes.size(), 1u);
    // The restarted flash had 1.0 s, so 0.5 s was left before this step and exactly 0 after it;
    // these fractions carry no rounding error.
    Update(0.5f);
    EXPECT_TRUE(world->HitFlashes.empty()) << "at 0 it ends";
}

TEST_F(HitFeedbackSimulatorTest, AShakeNeedsAnAmplitudeAndATimeAndEasesItsOffset)
{
    struct Case
    {
        const char* name;
        float amplitude;
        float duration;
        bool kept;
    };
    for (const Case& c : {Case{"no amplitude", 0.0f, 1.0f, false}, Case{"no time", 8.0f, 0.0f, false},
                          Case{"both", 8.0f, 1.0f, true}}) {
        SCOPED_TRACE(c.name);
        world->HitShakes.clear();
        Feedback().Shake(target, kEasingLinear, c.amplitude, c.duration);
        EXPECT_EQ(world->HitShakes.size(), c.kept ? 1u : 0u);
    }
    // The last case left a shake of amplitude 8 over 1 s. After 0.25 s it measures 8 * 0.75 = 6,
    // and after 0.75 s in all 8 * 0.25 = 2. Only the length is compared, so the direction is free.
    for (const auto& [dt, size] : {std::pair{0.25f, 6.0f}, std::pair{0.5f, 2.0f}}) {
        Update(dt);
        const fpVector2 offset = world->HitShakes.at(0).Offset;
        EXPECT_NEAR(std::hypot(offset.x, offset.y), size, 1e-4f) << "the amplitude times the time left";
    }
    Feedback().Shake(target, kEasingLinear, 4.0f, 2.0f);
    ASSERT_EQ(world->HitShakes.size(), 1u);
    EXPECT_EQ(world->HitShakes[0].TimeLeft, 2.0f) << "started over";
}

TEST_F(HitFeedbackSimulatorTest, AnEntityThatLeftTakesItsFeedbackWithIt)
{
    Feedback().Flash(target, 5.0f);
    Feedback().Shake(target, kEasingLinear, 3.0f, 5.0f);
    Feedback().Flash(12345, 5.0f);
    Entities().RemoveEntityById(target, true, true);
    // The step is far shorter than the 5 s asked for, so an empty list cannot come from time
    // running out.
    Update(0.1f);
    EXPECT_TRUE(world->HitFlashes.empty());
    EXPECT_TRUE(world->HitShakes.empty());
}

} // namespace
} // namespace vek
