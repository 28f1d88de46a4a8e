/*
 * Checks how an actor's turn ends and what can hold it open: budget left to spend, an extra action
 * after a charge, or an action still being performed. The tests write the actor's turn fields
 * directly, report it done or finish its turn, and then read the finished flag together with the
 * fixture's tally. The tally is needed because the flag cannot tell whether the actor-done step
 * ran once or twice. The remaining tests cover guard crouches, the kinds of path step and the
 * waking of turrets.
 */
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/world/paths/Graph.h"

#include "ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

class ActorTurnsTest : public test::ActorSimulatorFixture
{
protected:
    // An enemy in the middle of carrying out an order, with nothing left this turn.
    Actor& ChargingEnemy(bool canPostCharge)
    {
        Actor& grunt = SpawnActor("pirate_grunt");
        // The definition is shared and constant, so the flag goes into a copy that belongs to this
        // grunt alone.
        auto definition = std::make_shared<ActorDefinition>(*grunt.ActorDef);
        definition->canPostCharge = canPostCharge;
        grunt.ActorDef = definition;
        grunt.AiStep = 2;
        return grunt;
    }
};

TEST_F(ActorTurnsTest, AnEnemyThatMayPostChargeGetsOneMoreActionATurn)
{
    struct Case
    {
        const char* name;
        bool canPostCharge;
        bool orderPending;
        int32_t extraActions; // after the first time it is done
    };
    const std::vector<Case> cases = {
        {"may post-charge", true, false, 1},
        {"may not", false, false, 0},
        {"with an order still pending", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& grunt = ChargingEnemy(c.canPostCharge);
        grunt.AiOrderPending = c.orderPending;
        PutActorDoneTally(grunt);
        // The first report either grants the extra action, which leaves the turn open and the
        // tally untouched, or finishes the turn. A pending order rules the grant out even for an
        // actor that may post-charge.
        Actors().OnActorTurnDone(grunt);
        EXPECT_EQ(grunt.ActionsLeft, c.extraActions);
        EXPECT_EQ(grunt.TurnFinished, c.extraActions == 0);
        if (c.extraActions == 0)
            continue;
        EXPECT_TRUE(grunt.PostChargeUsed);
        EXPECT_EQ(ActorDoneSteps(grunt), 0) << "its turn goes on";
        // Both budgets have to be empty again, or the actor would not count as done.
        // PostChargeUsed stays set, so the second report gets no further action and ends the turn.
        grunt.ActionsLeft = 0;
        grunt.WalkDistanceLeft = 0.0f;
        Actors().OnActorTurnDone(grunt);
        EXPECT_TRUE(grunt.TurnFinished) << "the second time it is done";
        EXPECT_EQ(ActorDoneSteps(grunt), 1);
    }
}

TEST_F(ActorTurnsTest, AnActorThatIsNotDoneKeepsItsTurn)
{
    Actor& ava = SpawnActor("ava");
    // Walking distance alone is enough to keep the turn open, and the call must not use it up.
    ava.WalkDistanceLeft = 1.0f;
    Actors().OnActorTurnDone(ava);
    EXPECT_FALSE(ava.TurnFinished);
    EXPECT_EQ(ava.WalkDistanceLeft, 1.0f);
}

// A second finish while an action is still performed runs the actor-done step again: the turn-finished flag
// stays clear as long as the action holds the actor.
TEST_F(ActorTurnsTest, FinishingATurnTwiceRepeatsTheDoneStepOnlyWhileAnActionIsPerformed)
{
    struct Case
    {
        const char* name;
        int32_t actionState;
        int doneSteps;
        bool finished;
    };
    const std::vector<Case> cases = {
        {"standing", Actor::kNoAction, 1, true},
        {"performing", Actor::kActionPerforming, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& ava = SpawnActor("ava");
        // Both cases start with a current action, so the state alone decides whether finishing the
        // turn cancels it.
        ava.CurrentAction = ava.Actions[1];
        ava.ActionState = c.actionState;
        ava.ActionsLeft = 2;
        ava.WalkDistanceLeft = 3.0f;
        ava.ShotsFired = 1;
        PutActorDoneTally(ava);
        Actors().FinishActorTurn(ava);
        // For the standing actor the first call has set the finished flag, so this one does
        // nothing more and the tally falls from 100 to 99. While performing, the flag is still
        // clear, the step runs again and the tally reaches 98.
        Actors().FinishActorTurn(ava);
        EXPECT_EQ(ActorDoneSteps(ava), c.doneSteps);
        EXPECT_EQ(ava.TurnFinished, c.finished);
        EXPECT_EQ(ava.ActionsLeft, 0);
        EXPECT_EQ(ava.WalkDistanceLeft, 0.0f);
        EXPECT_EQ(ava.ShotsFired, 0);
        EXPECT_EQ(ava.CurrentAction != nullptr, c.actionState == Actor::kActionPerforming)
            << "only an action not under way is cancelled";
    }
}

TEST_F(ActorTurnsTest, AGuardCrouchEndsForTheWholeFactionOnly)
{
    Actor& ava = SpawnActor("ava");
    Actor& grunt = SpawnActor("pirate_grunt");
    for (Actor* actor : {&ava, &grunt}) {
        actor->GuardCrouch = true;
        // Cleared first, so that a set flag afterwards can come just from the crouch being ended.
        actor->RefreshAnimation = false;
    }
    Actors().EndGuardCrouch("crew");
    EXPECT_FALSE(ava.GuardCrouch);
    EXPECT_TRUE(ava.RefreshAnimation);
    EXPECT_TRUE(grunt.GuardCrouch);
    EXPECT_FALSE(grunt.RefreshAnimation);
}

TEST_F(ActorTurnsTest, OnlyADropAClimbBackOrAFlightIsSuchAStep)
{
    Actor& ava = SpawnActor("ava");
    EXPECT_FALSE(Actors().IsOnDropOrFlightStep(ava)) << "between steps";
    GraphNode from;
    GraphNode to;
    for (const GraphEdgeKind kind : {GraphEdgeKind::Walk, GraphEdgeKind::Ladder, GraphEdgeKind::Slope,
                                     GraphEdgeKind::Drop, GraphEdgeKind::JumpUp, GraphEdgeKind::Flying}) {
        // Replaces the node's single edge, so index 0 in the step's reference always names the
        // kind being tried.
        from.edges.assign(1, GraphEdge{&from, &to, kind, 0});
        ava.CurrentStep = PathNodeRef{&from, 0};
        const bool expected =
            kind == GraphEdgeKind::Drop || kind == GraphEdgeKind::JumpUp || kind == GraphEdgeKind::Flying;
        EXPECT_EQ(Actors().IsOnDropOrFlightStep(ava), expected) << int(kind);
    }
}

TEST_F(ActorTurnsTest, WakingTurretsWakeEveryTurretActor)
{
    Actor& turret = SpawnActor("pirate_grunt");
    auto definition = std::make_shared<ActorDefinition>(*turret.ActorDef);
    definition->objectFunction = kObjectFunctionTurret;
    turret.ActorDef = definition;
    // Both pointers take the copy, as they also refer to one definition after a rebuild.
    turret.Definition = definition;
    Actor& grunt = SpawnActor("pirate_grunt");
    struct Case
    {
        int32_t before;
        int32_t after;
    };
    // Turrets are activated whatever the world's state was. The state itself moves in one case,
    // from waking to awake; off stays off.
    for (const Case c :
         {Case{World::kTurretsOff, World::kTurretsOff}, Case{World::kTurretsWaking, World::kTurretsAwake},
          Case{World::kTurretsAwake, World::kTurretsAwake}}) {
        world->TurretState = c.before;
        // The previous case woke the turret, so it is put back to sleep to let each case prove its
        // own call.
        turret.Activation.Active = false;
        Actors().ActivateTurrets();
        EXPECT_EQ(world->TurretState, c.after) << c.before;
        EXPECT_TRUE(turret.Activation.Active) << c.before;
        EXPECT_FALSE(grunt.Activation.Active) << c.before;
    }
}

} // namespace
} // namespace vek
