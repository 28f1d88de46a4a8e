/*
 * Drives the walk action through the steps a turn puts it through: whether it may run, planning
 * from the cursor, the confirming second tap, the automatic confirm of computer actors and the end
 * of the walk. Select makes an actor current and begins the action, and Input feeds it one frame
 * of cursor state. Results are read from the action's path, the actor's walk steps and the
 * context's Proceed. Apart from the test that walks to arrival, the tests check a walk's start and
 * not its movement.
 */
#include "game/actions/movement/ActionWalk.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include "MovementFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Tiles are {column, row}. The tests use row 2, just above the lower hull, where columns 1 to 10
// are free.
const std::vector<std::string> kCorridor = {
    "############",
    "#..........#",
    "#..........#",
    "############",
};

class ActionWalkTest : public test::MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        session->SetGameState(GameState::Combat);
        Ship(kCorridor);
        // Lifts the fog block from row 2, so that fog plays no part in which tiles can be planned
        // to. Row 1 keeps its flags.
        for (int32_t x = 1; x <= 10; ++x)
            NodeAt({x, 2}).blockingFlags &= ~kPathBlockFogOfWar;
    }

    Actor& Crew(iVector2 tile, const std::function<void(ActorDefinition&)>& edit = {})
    {
        // The air bit is added first and edit runs last, so a test can override anything set here.
        Actor& actor = Walker(tile, [&](ActorDefinition& d) {
            d.pathBlockFlags |= kPathBlockAir;
            if (edit)
                edit(d);
        });
        actor.WalkDistanceLeft = 4.0f;
        actor.ActionsLeft = 1;
        return actor;
    }
    // The walk made current and selected for the actor, its turn the current one.
    ActionWalk& Select(Actor& actor)
    {
        // The actor's ActionPtr takes the action and walk keeps a plain pointer for the tests to
        // look through. It holds good only while the actor keeps the action, so a test that
        // removes its actor must select again before it calls Input.
        walk = new ActionWalk(ActionDefinition::GetTable().Find("walk"));
        actor.CurrentAction = ActionPtr(walk);
        actor.ActionState = Actor::kActionSelected;
        world->TurnActorIds = {actor.Id};
        world->SelectedTurnActor = 0;
        world->CrewIds = {actor.Id};
        ActionContext context = Context(actor);
        // Begin comes last, once the action, the turn and the crew list name this actor.
        walk->Begin(context);
        return *walk;
    }
    // Each call makes a new context, so a Proceed set in one step cannot be mistaken for the
    // result of the next.
    ActionContext Context(Actor& actor) { return ActionContext{*simulator, *world, actor}; }
    // One frame of cursor input: the cursor put on the tile, tapped there or the confirm button pressed.
    bool Input(Actor& actor, iVector2 tile, bool tap, bool confirm)
    {
        world->Cursor.PlaceOn(tile);
        // The cursor's own input keeps its tapped flag for the frame of the tap only.
        if (tap)
            world->Cursor.MarkClicked();
        else
            world->Cursor.ClearClicked();
        // Written on every frame, so a confirm from an earlier frame does not carry over.
        walk->ConfirmRequested = confirm;
        UserInput input;
        ActionContext context = Context(actor);
        return walk->HandleInput(input, context);
    }
    ActionWalk* walk = nullptr;
};

TEST_F(ActionWalkTest, ItMayRunWithoutMovementLeftOnlyForThePlayer)
{
    Actor& ava = Crew({2, 2});
    Actor& grunt = Walker({6, 2}, {}, "pirate_grunt");
    struct Case
    {
        const char* name;
        Actor* actor;
        float movement;
        int32_t actions;
        bool runDisabled;
        bool charging;
        bool can;
    };
    // Without movement the player's actor needs both an action and the run: 0 movement with 1
    // action passes, and 0 with 0 fails. The computer actor fails with the same 0 and 1. Charging
    // rules the walk out even with movement left.
    const Case cases[] = {
        {"movement left", &ava, 2.0f, 1, false, false, true},
        {"running on its action", &ava, 0.0f, 1, false, false, true},
        {"no action left to run with", &ava, 0.0f, 0, false, false, false},
        {"running disabled", &ava, 0.0f, 1, true, false, false},
        {"charging", &ava, 2.0f, 1, false, true, false},
        {"a computer actor does not run", &grunt, 0.0f, 1, false, false, false},
        {"a computer actor walks", &grunt, 2.0f, 1, false, false, true},
    };
    ActionWalk action(ActionDefinition::GetTable().Find("walk"));
    for (const Case& c : cases) {
        // Every field a case depends on is set again, since the actors are shared by the rows.
        c.actor->WalkDistanceLeft = c.movement;
        c.actor->ActionsLeft = c.actions;
        c.actor->Charging = c.charging;
        world->DisabledActionNames.clear();
        if (c.runDisabled)
            world->DisabledActionNames.insert(const_string_ref("run"));
        AIActorContext context = AIActorContext::ForActor(*simulator, *world, *c.actor);
        EXPECT_EQ(action.CanPerform(context), c.can) << c.name;
    }
}

TEST_F(ActionWalkTest, TheCursorsTileTellsTheWorldWhetherItIsAWalkTarget)
{
    Actor& ava = Crew({2, 2});
    Walker({6, 2}, {}, "pirate_grunt");
    Select(ava);
    UserInput input;
    ActionContext first = Context(ava);
    // The first input arms the cursor, which jumps onto the walker.
    walk->HandleInput(input, first);
    struct Case
    {
        const char* name;
        iVector2 tile;
        bool valid;
    };
    // Valid and invalid tiles alternate, so both the world's flag and the path must change each
    // way. A value left over from the row before would fail.
    const Case cases[] = {
        {"a free floor tile in reach", {4, 2}, true},
        {"a tile another actor stands on", {6, 2}, false},
        {"back in reach", {3, 2}, true},
        {"the hull", {5, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->Cursor.PlaceOn(c.tile);
        ActionContext context = Context(ava);
        // No tap or confirm is given: moving the cursor is enough to plan a path or drop it.
        walk->HandleInput(input, context);
        EXPECT_EQ(world->WalkCursorOnTarget, c.valid);
        EXPECT_EQ(walk->HasPath(), c.valid);
    }
}

TEST_F(ActionWalkTest, TheCursorPlansOnANewTileAndWalksOnASecondTapOrConfirm)
{
    struct Frame
    {
        iVector2 tile;
        bool tap;
        bool confirm;
        bool handled;
        int32_t plannedTo; // column of the planned destination, -1 for no plan
        bool walking;
    };
    struct Case
    {
        const char* name;
        std::vector<Frame> frames;
    };
    // In the first case the tap on column 5 plans and is not handled. The second tap finds the
    // plan already leading there, so it is handled, the plan is used up (-1) and the actor has
    // walk steps. Confirm does both in one frame.
    const Case cases[] = {
        {"a tile tapped twice walks",
         {{{5, 2}, true, false, false, 5, false}, {{5, 2}, true, false, true, -1, true}}},
        {"a new tile only plans",
         {{{5, 2}, true, false, false, 5, false}, {{4, 2}, true, false, false, 4, false}}},
        {"the cursor resting on the tile does not walk",
         {{{5, 2}, true, false, false, 5, false}, {{5, 2}, false, false, false, 5, false}}},
        {"confirm walks at once", {{{5, 2}, false, true, true, -1, true}}},
        {"a tile stood on gives no plan",
         {{{6, 2}, true, false, false, -1, false}, {{6, 2}, true, false, false, -1, false}}},
        {"a tile out of reach gives no plan", {{{10, 2}, true, true, false, -1, false}}},
    };
    // The occupant of {6, 2} stays for all the cases, and its box gives it a body there.
    GiveBox(Walker({6, 2}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no run distance the reach is the 4 of movement, so column 10, eight columns away,
        // cannot be planned to.
        Actor& ava = Crew({2, 2}, [](ActorDefinition& d) { d.runDistance = 0.0f; });
        Select(ava);
        world->Cursor.Activate(60);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& frame = c.frames[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(Input(ava, frame.tile, frame.tap, frame.confirm), frame.handled);
            // Step targets are stored from the destination backwards, so the front one is where
            // the walk ends.
            EXPECT_EQ(walk->HasPath() ? walk->Path.stepTargets.front().node->worldTile.x : -1,
                      frame.plannedTo);
            EXPECT_EQ(ava.HasWalkSteps(), frame.walking);
            if (frame.walking) {
                EXPECT_EQ(ava.GetWalkDestination(), frame.tile);
                EXPECT_TRUE(ava.Moved);
                // Column 5 is only three steps away, yet nothing of the 4 is kept for a second
                // walk.
                EXPECT_EQ(ava.WalkDistanceLeft, 0.0f) << "the movement is spent";
            }
        }
        world->Cursor.Deactivate();
        // Frees tile {2, 2} for the next case's actor.
        Entities().RemoveEntityById(ava.Id, true, true);
    }
}

TEST_F(ActionWalkTest, ADoorBesideTheActorIsUsedWithoutWalking)
{
    Door& door = DoorAt(6);
    Actor& ava = Crew({5, 2});
    Select(ava);
    world->Cursor.Activate(60);
    EXPECT_FALSE(Input(ava, {6, 2}, true, false)) << "the first tap picks the door";
    // The choice is held as a door alone, with no path, because the actor already stands next to
    // it.
    EXPECT_TRUE(walk->HasDoorOnly());
    EXPECT_FALSE(door.Activation.Active);
    EXPECT_TRUE(Input(ava, {6, 2}, true, false));
    EXPECT_TRUE(door.Activation.Active) << "opened by the second tap";
    EXPECT_FALSE(ava.HasWalkSteps());
    EXPECT_FALSE(walk->HasDoorOnly()) << "the door is forgotten once used";
    // Using the door queues the actor exactly once, although it has not moved.
    EXPECT_EQ(world->RevealQueue, std::vector<uint32_t>{ava.Id});
}

TEST_F(ActionWalkTest, ATapPastAnOpenDoorBesideTheActorWalksThroughIt)
{
    Door& door = DoorAt(6);
    Actor& ava = Crew({5, 2});
    Select(ava);
    world->Cursor.Activate(60);
    Input(ava, {6, 2}, true, false);
    ASSERT_TRUE(Input(ava, {6, 2}, true, false));
    ASSERT_TRUE(door.Activation.Active);
    // No simulation frames run in this test, so the blocking of the door's tile is brought up to
    // date by hand before the path past it is planned.
    Tiles().SetTilesBlocked(door, nullptr);
    ActionContext context = Context(ava);
    // Beginning again lets the walk start over with the door open.
    walk->Begin(context);
    EXPECT_FALSE(Input(ava, {7, 2}, true, false)) << "the first tap plans";
    // The door's box ends on the edge of its tile, which the tile past it touches.
    EXPECT_FALSE(walk->HasDoorOnly()) << "no use of the open door from where the actor stands";
    ASSERT_TRUE(walk->HasPath());
    // The destination is the tile past the door and not the door's own.
    EXPECT_EQ(walk->Path.stepTargets.front().node->worldTile, iVector2(7, 2));
    EXPECT_TRUE(Input(ava, {7, 2}, true, false));
    EXPECT_EQ(ava.GetWalkDestination(), iVector2(7, 2));
    EXPECT_TRUE(door.Activation.Active) << "left open";
}

TEST_F(ActionWalkTest, AComputerActorWalksToItsOrdersTile)
{
    Actor& grunt = Walker({6, 2}, {}, "pirate_grunt");
    grunt.WalkDistanceLeft = 4.0f;
    grunt.AiOrderTile = {3, 2};
    Select(grunt);
    ActionContext context = Context(grunt);
    // Takes the place of the cursor and both taps: it plans to the order's tile and starts the
    // walk in one call.
    walk->AutoConfirm(context);
    EXPECT_TRUE(context.Proceed);
    ASSERT_TRUE(grunt.HasWalkSteps());
    EXPECT_EQ(grunt.GetWalkDestination(), iVector2(3, 2));
    FramesToArrive(grunt);
    EXPECT_EQ(grunt.Node->worldTile, iVector2(3, 2));
}

TEST_F(ActionWalkTest, SprintingPastTheMovementLeftSpendsTheActions)
{
    for (const bool sprint : {true, false}) {
        SCOPED_TRACE(sprint);
        // The first grunt is not removed, so the second starts at column 6. Their orders lead to
        // columns 5 and 9.
        Actor& grunt = Walker(
            {sprint ? 2 : 6, 2}, [&](ActorDefinition& d) { d.canSprint = sprint; }, "pirate_grunt");
        grunt.WalkDistanceLeft = 1.0f;
        grunt.ActionsLeft = 1;
        grunt.AiOrderTile = {grunt.Node->worldTile.x + 3, 2};
        Select(grunt);
        ActionContext context = Context(grunt);
        walk->AutoConfirm(context);
        // Both paths have three steps on a movement of 1. The sprinter pays for the rest with its
        // action; the other keeps its action.
        ASSERT_EQ(grunt.WalkPath.steps.size(), 3u);
        EXPECT_EQ(grunt.ActionsLeft, sprint ? 0 : 1);
        EXPECT_EQ(grunt.WalkDistanceLeft, 0.0f);
    }
}

TEST_F(ActionWalkTest, ALandingStillPlayingDelaysTheEnd)
{
    Actor& ava = Crew({2, 2});
    Select(ava);
    // The actor has no steps left to walk, so the pause alone holds back Proceed.
    ava.WalkPaused = true;
    ActionContext held = Context(ava);
    walk->UpdatePerform(kFrame, held);
    EXPECT_FALSE(held.Proceed);
    ava.WalkPaused = false;
    ActionContext done = Context(ava);
    walk->UpdatePerform(kFrame, done);
    EXPECT_TRUE(done.Proceed);
}

} // namespace
} // namespace vek
