#include "game/actions/attacks/AttackStats.h"

#include "engine/foundation/math/Angle.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/world/entities/Actor.h"

#include "../../support/SampleEntityTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vek {
namespace {

using AttackStatsTest = test::SampleEntityTest;

TEST(AttackStatsModifierTest, TheMultiplierScalesTheBaseAmountsRoundedAwayFromZero)
{
    struct Case
    {
        float multiplier;
        int32_t amount;        // the modifier's own
        int32_t expected;      // of stats with Amount 5 and base 5
        int32_t expectedExtra; // of stats with AmountExtra 3 and base 3
    };
    const std::vector<Case> cases = {
        {1.5f, 0, 8, 5}, // 2.5 and 1.5 round up
        {0.5f, 0, 2, 1}, // -2.5 and -1.5 round down
        {1.0f, 2, 7, 3},
        {2.0f, -1, 9, 6},
    };
    for (const Case& c : cases) {
        DamageInfo stats;
        stats.amount = 5;
        stats.amountExtra = 3;
        DamageInfo modifier;
        modifier.damageMultiplier = c.multiplier;
        modifier.amount = c.amount;
        AttackStats::ApplyModifier(stats, modifier, 5, 3);
        EXPECT_EQ(stats.amount, c.expected) << c.multiplier;
        EXPECT_EQ(stats.amountExtra, c.expectedExtra) << c.multiplier;
        EXPECT_EQ(stats.damageMultiplier, 1.0f) << "the stats' own multiplier is left";
    }
}

TEST(AttackStatsModifierTest, CritRadiusFactorsAndHitsCombine)
{
    DamageInfo stats;
    stats.damageRadius = 10.0f;
    stats.critFactor = 0.5f;
    stats.critAmount = 1;
    stats.modifierFactor = 2.0f;
    stats.onHit.resize(1);
    DamageInfo modifier;
    modifier.damageRadius = 5.0f;
    modifier.canCrit = false;
    modifier.critFactor = 0.5f;
    modifier.critAmount = 2;
    modifier.modifierFactor = 3.0f;
    modifier.onHit.resize(2);
    AttackStats::ApplyModifier(stats, modifier, 0, 0);
    EXPECT_EQ(stats.damageRadius, 15.0f);
    EXPECT_FALSE(stats.canCrit);
    EXPECT_EQ(stats.critFactor, 0.25f);
    EXPECT_EQ(stats.critAmount, 3);
    EXPECT_EQ(stats.modifierFactor, 6.0f);
    EXPECT_EQ(stats.onHit.size(), 3u);
}

TEST_F(AttackStatsTest, TheAimTurnsByAStepAndNeverAcrossTheBarrier)
{
    Actor actor(ActorDefinition::GetTable().Find("crew_gunner"), Random::GetGlobal());
    ASSERT_TRUE(std::isinf(actor.ActorDef->simpleAimAngleBarrier));
    actor.AimAngle = actor.AimTargetAngle = 1.0f;
    EXPECT_TRUE(StepAimAngle(0.01f, actor)) << "already there";

    actor.AimTargetAngle = 2.0f;
    EXPECT_FALSE(StepAimAngle(0.0f, actor));
    EXPECT_EQ(actor.AimAngle, 1.0f) << "a step of 0 never moves";

    // Far off, the turn is 8 times the step; close by, at least twice it, and it lands on the target.
    EXPECT_FALSE(StepAimAngle(0.1f, actor));
    EXPECT_FLOAT_EQ(actor.AimAngle, 1.8f);
    EXPECT_TRUE(StepAimAngle(0.11f, actor));
    EXPECT_EQ(actor.AimAngle, 2.0f);

    // From just below pi to just above it the short way is up; a barrier at pi sends it the long way down.
    actor.AimAngle = 3.0f;
    actor.AimTargetAngle = -3.0f;
    EXPECT_FALSE(StepAimAngle(0.01f, actor));
    EXPECT_GT(actor.AimAngle, 3.0f);
    auto barred = std::make_shared<ActorDefinition>(*actor.ActorDef);
    barred->simpleAimAngleBarrier = 180.0f;
    actor.ActorDef = barred;
    actor.Facing = {1.0f, 0.0f};
    actor.AimAngle = 3.0f;
    EXPECT_FALSE(StepAimAngle(0.01f, actor));
    EXPECT_FLOAT_EQ(actor.AimAngle, 2.92f);
}

} // namespace
} // namespace vek
