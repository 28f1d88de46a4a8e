/*
 * Checks how a sleeping turret is woken: how long the action takes, and when the AI offers it. The
 * action is begun once and then updated each frame until it reports that the battle may proceed.
 * It ends at once without an animation machine and gives up after a time limit when the aiming
 * state is never reached. The AI's offer depends on the enemies the turret knows of and on a
 * distance set in the action's definition.
 */
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIOrder.h"
#include "game/actions/interaction/ActionActivateTurret.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"

#include "../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

class ActivateTurretTest : public test::HeadlessBattle
{
protected:
    static std::shared_ptr<ActionDefinition> TurretAction(const char* maxEnemyDistance)
    {
        // Copies the table's definition before changing the distance, so other tests keep the
        // original.
        auto definition =
            std::make_shared<ActionDefinition>(*ActionDefinition::GetTable().Find("activate_turret"));
        definition->properties.GetOrAdd("MaxEnemyDistance") = Variant(maxEnemyDistance);
        return definition;
    }
    // Frames until the action finishes, at most `limit`.
    int FramesToFinish(ActionActivateTurret& action, Actor& turret, int limit)
    {
        ActionContext begin{*simulator, *world, turret};
        action.Begin(begin);
        // Counts from 1, so a result of 1 means the action finished in its first update. A result
        // of limit + 1 means it did not finish within the limit.
        for (int frame = 1; frame <= limit; ++frame) {
            ActionContext context{*simulator, *world, turret};
            action.UpdatePerform(kDt, context);
            // Checked before the battle advances, so the finishing update costs no extra frame.
            if (context.Proceed)
                return frame;
            Frame(kDt);
        }
        return limit + 1;
    }
};

TEST_F(ActivateTurretTest, ATurretWithoutAnAnimationMachineWakesAtOnce)
{
    Actor& turret = SpawnAt("pirate_turret", {9, 2});
    Step();
    // The sample turret runs the pirates' machine; this one has none.
    turret.AnimationMachine.reset();
    ActionActivateTurret action(ActionDefinition::GetTable().Find("activate_turret"));
    EXPECT_EQ(FramesToFinish(action, turret, 10), 1);
    EXPECT_TRUE(turret.Activation.Active) << "activated as an interactive object";
}

TEST_F(ActivateTurretTest, ATurretThatNeverReachesAimGivesUpAfterThreeSeconds)
{
    // The sample robot machine names its states in lower case, so it never is in "Aim".
    Actor& turret = SpawnAt("crew_gunner", {9, 2});
    Step();
    ASSERT_NE(turret.AnimationMachine, nullptr);
    ActionActivateTurret action(ActionDefinition::GetTable().Find("activate_turret"));
    // The limit lies far above the expected count. An action that never gives up returns 201 and
    // fails the upper bound.
    const int frames = FramesToFinish(action, turret, 200);
    // Three seconds at 30 frames each make 90; the two extra frames allow for rounding in the
    // summed time.
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 92);
}

TEST_F(ActivateTurretTest, TheAIOffersTheWakeUpOnlyWithAnEnemyWithinReach)
{
    struct Case
    {
        const char* name;
        const char* maxEnemyDistance;
        int32_t crewX;
        size_t orders;
    };
    // The turret stands at 9; tiles are 120 wide.
    const std::vector<Case> cases = {
        {"no limit", "0", 0, 1},
        {"an enemy within 900", "900", 3, 1},
        {"the only enemy beyond 900", "900", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Actor& turret = SpawnAt("pirate_turret", {9, 2});
        Actor& crew = SpawnAt("crew_gunner", {c.crewX, 2});
        Step();
        // The turret asks after the enemies it knows of.
        GiveBox(crew);
        // The refresh must follow the spawning of the enemy and come before the orders are asked
        // for, or the turret would judge by an outdated list.
        simulator->GetActorSimulator().GetKnownTargetsSimulator().RefreshKnownTargets(turret);
        ActionActivateTurret action(TurretAction(c.maxEnemyDistance));
        std::vector<AIOrder> orders;
        action.AddAIOrders(AIActorContext::ForActor(*simulator, *world, turret), 0, orders);
        EXPECT_EQ(orders.size(), c.orders);
    }
}

} // namespace
} // namespace vek
