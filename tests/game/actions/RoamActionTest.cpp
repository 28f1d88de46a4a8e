/*
 * Plays taps, held pointers and key steps into a roaming action on a small headless ship and
 * checks what becomes of them: a planned path, walk steps on the actor, an opened door or an
 * activation kept for later. HandleInput turns input into the action's fields, UpdateSelected acts
 * on them, and Frame lets the world move the actor. The action under test is the fixture's own
 * object, separate from the one the crew member has selected, so tests set and read its fields
 * directly.
 */
#include "game/actions/ActionContext.h"
#include "game/actions/ActionFactory.h"
#include "game/actions/movement/ActionRoam.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/world/entities/Door.h"

#include "../../support/HeadlessBattle.h"
#include "../../support/MenuFlagOverride.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

class RoamActionTest : public test::HeadlessBattle
{
protected:
    void SetUp() override
    {
        // The world, session and ship have to exist before the lines below put a roaming crew
        // member into them.
        HeadlessBattle::SetUp();
        session->SetGameState(GameState::Roaming);
        crew = &SpawnAt("crew_gunner", {2, 2});
        world->Party.push_back(crew->Id);
        world->LeaderActorId = crew->Id;
        Step();
        // Lets a test call UpdateSelected without a HandleInput before it, as the key step test
        // does.
        roam.InputHandled = true;
    }
    // The input of one frame with a tap at the world point (the fixture's camera maps the screen onto the
    // world one to one), then the steering.
    void Tap(fpVector2 at)
    {
        UserInput input;
        input.pointer.tap = true;
        input.pointer.position = at;
        ActionContext context{*simulator, *world, *crew};
        roam.HandleInput(input, context);
    }
    // Steers before the world advances, so steps queued in a frame are available to that same
    // frame.
    void Steer(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            ActionContext context{*simulator, *world, *crew};
            roam.UpdateSelected(kDt, context);
            Frame(kDt);
        }
    }
    // Tiles are 120 by 60 units, so tile (2, 1) has its centre at (300, 90).
    static fpVector2 TileCentre(iVector2 tile) { return {tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f}; }
    // Reads the node unchecked, so the actor must be standing on one.
    iVector2 CrewTile() const { return crew->Node->worldTile; }

    // Built once per test and not by SetUp: a test that calls TearDown and SetUp between its cases
    // carries the action's fields over into the next case.
    ActionRoam roam{ActionDefinition::GetTable().Find("roam")};
    Actor* crew = nullptr;
};

TEST_F(RoamActionTest, ATapOnATileWithoutANodeOnlyResets)
{
    // The fields start out filled, so finding them empty afterwards shows that the tap reset them.
    roam.PendingAction = "activate";
    roam.Door = 7;
    roam.HoldTimer = 1.0f;
    // The point is (300, 2430), far below the last row of the ship.
    Tap(TileCentre({2, 40}));
    EXPECT_TRUE(roam.RoamPath.steps.empty());
    EXPECT_TRUE(roam.PendingAction.empty());
    EXPECT_EQ(roam.Door, 0u);
    EXPECT_FLOAT_EQ(roam.HoldTimer, 0.0f);
}

TEST_F(RoamActionTest, ATapWalksTheActorAlongItsPathOneStepAtATime)
{
    const iVector2 start = CrewTile();
    Tap(crew->TileToWorld(start + iVector2(4, 0)) + fpVector2(0.0f, -10.0f));
    // Without a path here, the empty path expected after the walk would prove nothing.
    ASSERT_FALSE(roam.RoamPath.steps.empty());
    Steer(150);
    EXPECT_EQ(CrewTile(), start + iVector2(4, 0));
    EXPECT_TRUE(roam.RoamPath.steps.empty());
}

TEST_F(RoamActionTest, APresentationClearsThePath)
{
    Tap(crew->TileToWorld(CrewTile() + iVector2(3, 0)) + fpVector2(0.0f, -10.0f));
    ASSERT_FALSE(roam.RoamPath.steps.empty());
    roam.PendingAction = "activate";
    world->InputLock.Set(0, 1);
    world->InputLock.Tick();
    world->InputLock.Tick();
    // The lock has to read 1 before the update, or the cleared path could not be put down to it.
    ASSERT_EQ(world->InputLock.GetValue(), 1);
    ActionContext context{*simulator, *world, *crew};
    // Called directly and not through Steer, so no world frame runs between setting the lock and
    // checking its effect.
    roam.UpdateSelected(kDt, context);
    EXPECT_TRUE(roam.RoamPath.steps.empty());
    EXPECT_TRUE(roam.PendingAction.empty());
    EXPECT_FALSE(crew->HasWalkSteps());
}

TEST_F(RoamActionTest, AKeyStepOpensTheClosedDoorAheadAndQueuesTheSteps)
{
    // Two tiles ahead is 240 units, inside the reach of 300.
    Door& door = static_cast<Door&>(
        *Entities().SpawnGameObject("door", crew->TileToWorld(CrewTile() + iVector2(2, 0)), true));
    Step();
    // Closed first, so that an active door below can only be the key step's doing.
    simulator->GetInteractionSimulator().SetDoorState(door, false, false, false);
    // Stands in for the key press; the one update must use the direction up and put it back to
    // zero.
    roam.Direction = iVector2(1, 0);
    ActionContext context{*simulator, *world, *crew};
    roam.UpdateSelected(kDt, context);
    EXPECT_TRUE(door.Activation.Active) << "within 300 units ahead";
    EXPECT_TRUE(crew->HasWalkSteps());
    EXPECT_EQ(roam.Direction, iVector2(0, 0));
}

TEST_F(RoamActionTest, WithoutPointerControlATapPlansNoWalk)
{
    // The case with the option on goes first and shows that this tap can be walked to, so the
    // empty path of the second case comes from the option.
    for (const bool control : {true, false}) {
        SCOPED_TRACE(control ? "pointer control on" : "pointer control off");
        test::MenuFlagOverride option(&MenuDefinition::RoamingMouseControl, control);
        Tap(crew->TileToWorld(CrewTile() + iVector2(4, 0)) + fpVector2(0.0f, -10.0f));
        EXPECT_EQ(!roam.RoamPath.steps.empty(), control);
        roam.RoamPath.Clear();
    }
}

// Holding the pointer down steers the actor towards the side of the view it is held on, once held for more
// than half a second and more than 100 units off the view's middle on that axis.
TEST_F(RoamActionTest, AHeldPointerStepsTowardsItsSideOfTheView)
{
    test::MenuFlagOverride option(&MenuDefinition::RoamingHoldMouseToMove, true);
    world->ViewRect = fpRect(0.0f, 0.0f, 1200.0f, 600.0f);
    const fpVector2 middle(600.0f, 300.0f);
    struct Case
    {
        const char* name;
        float held;
        fpVector2 offset;
        iVector2 direction;
        bool panned = false;
    };
    // Each axis is judged by itself and the limit is exclusive: 101 steers and 100 does not.
    const std::vector<Case> cases = {
        {"101 units to the right", 0.6f, {101.0f, 0.0f}, {1, 0}},
        {"100 units is not beyond", 0.6f, {100.0f, -100.0f}, {0, 0}},
        {"101 up and to the left", 0.6f, {-101.0f, -101.0f}, {-1, -1}},
        {"held for half a second only", 0.5f, {300.0f, 0.0f}, {0, 0}},
        {"while the player pans the camera", 0.6f, {300.0f, 0.0f}, {0, 0}, true},
    };
    // Direction is not reset between cases: the second one starts with (1, 0) left by the first,
    // so HandleInput has to write the zero itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->View.Panned = c.panned;
        roam.Holding = true;
        roam.HoldTimer = c.held;
        roam.PendingAction = "activate";
        roam.Door = 7;
        UserInput input;
        input.pointer.down = true;
        input.pointer.position = middle + c.offset;
        ActionContext context{*simulator, *world, *crew};
        roam.HandleInput(input, context);
        EXPECT_EQ(roam.Direction, c.direction);
        // The 100 unit case counts as steered too: its direction is zero, yet the door is
        // forgotten.
        const bool steered = c.held > 0.5f && !c.panned;
        EXPECT_EQ(roam.Door, steered ? 0u : 7u) << "steering forgets the tapped target";
    }
    // Letting go ends the hold.
    UserInput released;
    ActionContext context{*simulator, *world, *crew};
    roam.HandleInput(released, context);
    EXPECT_FALSE(roam.Holding);
}

// A tap on something to use plans the walk there and picks the activation only once the walk left is short
// enough: an object is used at cost 0, a character is talked to from two tiles away.
TEST_F(RoamActionTest, ATappedObjectIsUsedOnceTheWalkLeftIsShortEnough)
{
    struct Case
    {
        const char* name;
        const char* definition;
        bool character;
        int32_t offset;
        bool selectedAtOnce;
    };
    const std::vector<Case> cases = {
        {"a chest on the actor's tile", "cargo_crate", false, 0, true},
        {"a chest two tiles away", "cargo_crate", false, 2, false},
        {"a character two tiles away", "quartermaster", true, 2, true},
        {"a character three tiles away", "quartermaster", true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the world so that no earlier object is left to tap; SetUp also renews the crew
        // pointer.
        TearDown();
        SetUp();
        const iVector2 at = CrewTile() + iVector2(c.offset, 0);
        if (c.character)
            SpawnAt(c.definition, at);
        else
            Entities().SpawnGameObject(c.definition, crew->TileToWorld(at), true);
        Step();
        Tap(crew->TileToWorld(at) + fpVector2(0.0f, -10.0f));
        const bool selected =
            crew->CurrentAction && crew->CurrentAction->Definition->GetName().view() == "activate";
        EXPECT_EQ(selected, c.selectedAtOnce);
        EXPECT_EQ(roam.PendingAction.empty(), c.selectedAtOnce);
        // The character two tiles away is talked to at once although a path was planned; only a
        // target on the actor's own tile leaves the path empty.
        EXPECT_EQ(roam.RoamPath.steps.empty(), c.offset == 0);
    }
}

// Two decks joined through a hatch in the floor between them: a tap on the hatch walks the actor to the
// side of it that costs less to reach, and the hatch opens once the walk is done.
TEST_F(RoamActionTest, ATappedHatchIsReachedFromItsCheaperSideAndOpened)
{
    struct Case
    {
        const char* name;
        iVector2 start;
        iVector2 destination;
    };
    const std::vector<Case> cases = {
        {"from the upper deck", {0, 0}, {2, 0}},
        {"from the lower deck", {0, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // Set between TearDown and SetUp because SetUp builds the ship from it. The outer wall is
        // not counted in tile coordinates: the H in column 3 of row 2 is tile (2, 1).
        shipRows = {"#######", "#..H..#", "###H###", "#..H..#", "#######"};
        SetUp();
        simulator->GetActorSimulator().GetMovementSimulator().PlaceActorAt(*crew, TileCentre(c.start));
        Door& hatch = static_cast<Door&>(*Entities().SpawnGameObject("hatch", TileCentre({2, 1}), true));
        // A frame without input: the crew's own roam, never handed input, stays out of the steering.
        Frame(kDt);
        simulator->GetInteractionSimulator().SetDoorState(hatch, false, false, false);
        ASSERT_EQ(CrewTile(), c.start);
        Tap(TileCentre({2, 1}));
        EXPECT_EQ(roam.Door, hatch.Id);
        EXPECT_TRUE(roam.PendingAction.empty()) << "a door is opened, not activated";
        ASSERT_FALSE(roam.RoamPath.steps.empty());
        // The front entry is the end of the walk, not its first step.
        EXPECT_EQ(roam.RoamPath.stepTargets.front().node->worldTile, c.destination);
        // The limit of 300 frames makes a walk that does not end fail the checks below instead of
        // hanging the test.
        for (int frame = 0; frame < 300 && !roam.RoamPath.steps.empty(); ++frame) {
            Steer(1);
            UserInput none;
            ActionContext context{*simulator, *world, *crew};
            roam.HandleInput(none, context);
        }
        EXPECT_EQ(CrewTile(), c.destination);
        EXPECT_TRUE(hatch.Activation.Active) << "opened at the end of the walk";
        EXPECT_EQ(roam.Door, 0u);
    }
}

} // namespace
} // namespace vek
