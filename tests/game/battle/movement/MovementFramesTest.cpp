/*
 * Counts frames of 1/30 s to check how walks, turns back, skips, drops and landings play out. A
 * test draws a ship before placing an actor, because the actor snaps to the linked graph, then
 * fills its path or drops it from the air and updates it frame by frame. Paths are stored in
 * reverse: the step at the back of the vector is taken next, so an appended step comes before
 * those already queued. Results are read from the actor's node, its body position and the sounds
 * the session was asked for.
 */
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/session/game/GameSession.h"

#include "MovementFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

// A corridor along row 2, walls below.
const std::vector<std::string> kCorridor = {
    "##########################",
    "#........................#",
    "#........................#",
    "##########################",
};

// A ledge on the left (row 1) over a pit whose floor lies `rows` lower.
std::vector<std::string> LedgeShip(int32_t rows)
{
    // With rows = 4 the open row is 1, the pit takes columns 4 to 6 of rows 2 to 5, and row 6 is
    // wall. A drop from the ledge at (3, 1) thus ends on row 1 + rows.
    std::vector<std::string> grid = {"########", "#......#"};
    for (int32_t i = 0; i < rows; ++i)
        grid.push_back("####...#");
    grid.push_back("########");
    return grid;
}

// The speed is in tiles a second: 4.0 crosses a tile in 0.25 s, 1.0 in 30 frames.
void Speed(ActorDefinition& definition, float walkSpeed)
{
    definition.walkSpeed = walkSpeed;
}

class MovementFramesTest : public test::MovementFixture
{
};

TEST_F(MovementFramesTest, AThreeTileWalkArrivesAfterThreeQuartersOfASecond)
{
    Ship(kCorridor);
    Actor& ava = Walker({2, 2}, [](ActorDefinition& d) { Speed(d, 4.0f); });
    WalkTo(ava, {5, 2});
    ASSERT_EQ(ava.WalkPath.steps.size(), 3u);
    // Three tiles at 4 a second take 0.75 s, or 22.5 frames, so frame 22 falls just short and
    // frame 23 arrives.
    Frames(ava, 22);
    EXPECT_TRUE(ava.IsMoving()) << "0.733 s";
    EXPECT_LT(ava.Body.GetPosition().x, ava.TileToWorld({5, 2}).x);
    Frames(ava, 1);
    EXPECT_FALSE(ava.IsMoving()) << "0.767 s";
    EXPECT_EQ(ava.Node->worldTile, iVector2(5, 2));
    EXPECT_TRUE(ava.WalkArrived);
    // Exact equality on purpose: the 0.017 s left over in the last frame must not carry the body
    // past the tile.
    EXPECT_EQ(ava.Body.GetPosition().x, ava.TileToWorld({5, 2}).x);
    // The previous node is the one left last, not the one where the walk began.
    EXPECT_EQ(ava.PreviousNode->worldTile, iVector2(4, 2));
}

TEST_F(MovementFramesTest, TurningBackHalfWayTakesTheHalfAlreadyWalked)
{
    Ship(kCorridor);
    Actor& ava = Walker({2, 2}, [](ActorDefinition& d) { Speed(d, 1.0f); });
    WalkTo(ava, {3, 2});
    Frames(ava, 15);
    ASSERT_FALSE(ava.CurrentStep.IsEmpty());
    EXPECT_NEAR(ava.StepTime, 0.5f, 1e-4f);
    // The way back is the edge from the step's target to where the actor came from.
    GraphNode& there = NodeAt({3, 2});
    // A path step names a node and the index of one of its edges, so the way back has to be looked
    // up among the edges of (3, 2).
    const auto back = std::find_if(there.edges.begin(), there.edges.end(),
                                   [&](const GraphEdge& e) { return e.to->worldTile == iVector2(2, 2); });
    ASSERT_NE(back, there.edges.end());
    // Clearing the path leaves the step under way in place; the actor is still between the tiles
    // when the way back is queued.
    ava.WalkPath.Clear();
    ava.WalkPath.AppendStep({&there, uint32_t(back - there.edges.begin())});
    // Half a tile remains, which is 15 frames. Were the way back walked as a whole step, it would
    // take 30.
    Frames(ava, 14);
    EXPECT_TRUE(ava.IsMoving()) << "0.467 s back";
    Frames(ava, 1);
    EXPECT_FALSE(ava.IsMoving()) << "0.5 s back";
    EXPECT_EQ(ava.Node->worldTile, iVector2(2, 2));
    EXPECT_NEAR(ava.Body.GetPosition().x, ava.TileToWorld({2, 2}).x, 0.01f);
}

// Half-way from (2, 2) to (3, 2) at a tile a second, a walk planned with a direction goes on with the step
// or turns back along it first, and then takes the path from the node the step left.
TEST_F(MovementFramesTest, APlannedWalkFirstGoesOnOrTurnsBackAlongTheStepUnderWay)
{
    struct Case
    {
        const char* name;
        iVector2 direction;
        iVector2 target;
        int32_t frames;
        // Frames count from the moment of planning, half a tile into the step. Going on to (5, 2)
        // costs 15 + 2 * 30 = 75, turning back to (1, 2) costs 15 + 30 = 45.
        size_t steps;
    };
    const Case cases[] = {
        // On to (3, 2), then the path from (2, 2), whose first step the actor has just taken.
        {"on with the step", {1, 0}, {5, 2}, 75, 4},
        {"back to where the step began: that step back alone", {-1, 0}, {2, 2}, 15, 1},
        {"back, then on beyond", {-1, 0}, {1, 2}, 45, 2},
        {"a direction neither way: the path alone", {0, 1}, {5, 2}, 75, 3},
    };
    Ship(kCorridor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& ava = Walker({2, 2}, [](ActorDefinition& d) { Speed(d, 1.0f); });
        WalkTo(ava, {3, 2});
        Frames(ava, 15);
        ASSERT_FALSE(ava.CurrentStep.IsEmpty());
        TilePath planned;
        Movement().PlanWalkTo(ava, c.target, c.direction, planned);
        EXPECT_EQ(planned.steps.size(), c.steps);
        // The plan is written both to the output argument and to the actor's own path, which is
        // the one walked below.
        EXPECT_EQ(ava.WalkPath.steps.size(), c.steps);
        EXPECT_NEAR(FramesToArrive(ava), c.frames, 1);
        EXPECT_EQ(ava.Node->worldTile, c.target);
    }
}

TEST_F(MovementFramesTest, APlannedWalkFromRestIsThePath)
{
    Ship(kCorridor);
    Actor& ava = Walker({2, 2}, [](ActorDefinition& d) { Speed(d, 1.0f); });
    TilePath planned;
    // The direction matches the way to the target, yet with no step under way it adds nothing: two
    // steps, 60 frames.
    Movement().PlanWalkTo(ava, {4, 2}, {1, 0}, planned);
    EXPECT_EQ(planned.steps.size(), 2u);
    EXPECT_NEAR(FramesToArrive(ava), 60, 1);
    EXPECT_EQ(ava.Node->worldTile, iVector2(4, 2));
}

TEST_F(MovementFramesTest, ASkipFinishesTwentyStepsInOneFrame)
{
    Ship(kCorridor);
    SettingsHandler::Instance()->Set("Game.SkipMovement", true);
    session->SetGameState(GameState::Combat);
    Actor& ava = Walker({2, 2}, [](ActorDefinition& d) {
        Speed(d, 4.0f);
        d.walkDistance = 30.0f;
    });
    // At 4 tiles a second these twenty steps would otherwise take 5 s, or 150 frames.
    WalkTo(ava, {22, 2});
    ASSERT_EQ(ava.WalkPath.steps.size(), 20u);
    UserInput input;
    input.GetAction("skip").flags = kActionPressed;
    EXPECT_TRUE(Movement().HandleSkipInput(input));
    Frames(ava, 1);
    EXPECT_FALSE(ava.IsMoving());
    EXPECT_EQ(ava.Node->worldTile, iVector2(22, 2));
    EXPECT_EQ(Cues(), std::vector<std::string>({"menu_ok"}));
}

TEST_F(MovementFramesTest, NoSkipOutsideCombatOrWithTheSettingOff)
{
    Ship(kCorridor);
    Actor& ava = Walker({2, 2});
    WalkTo(ava, {8, 2});
    UserInput input;
    input.GetAction("skip").flags = kActionPressed;
    // The action stays pressed throughout, and each of the two refusals has just one condition
    // missing: first combat, then the setting.
    SettingsHandler::Instance()->Set("Game.SkipMovement", true);
    session->SetGameState(GameState::Roaming);
    EXPECT_FALSE(Movement().HandleSkipInput(input));
    session->SetGameState(GameState::Combat);
    SettingsHandler::Instance()->Set("Game.SkipMovement", false);
    EXPECT_FALSE(Movement().HandleSkipInput(input));
    // A refused skip must leave nothing pending that the next update would carry out.
    Frames(ava, 1);
    EXPECT_TRUE(ava.IsMoving());
}

TEST_F(MovementFramesTest, ALandingFromTenRowsIsHeavyAndFromNineLight)
{
    struct Case
    {
        int32_t rows;
        const char* cue;
    };
    const Case cases[] = {{10, "heavy_thud"}, {9, "thud"}};
    int32_t x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // The cues are read from the whole session, so the previous landing's sound has to go
        // first.
        session->soundRequests.clear();
        Ship(LedgeShip(c.rows), {x, 0});
        Actor& ava = Walker({x + 3, 1}, [](ActorDefinition& d) {
            d.landingSound = const_string_ref("thud");
            d.heavyLandingSound = const_string_ref("heavy_thud");
        });
        // The pit floor is a single step from the ledge's edge, whatever the depth, so the fall
        // height is exactly the case's rows.
        WalkTo(ava, {x + 4, 1 + c.rows});
        ASSERT_EQ(ava.WalkPath.steps.size(), 1u);
        ASSERT_EQ(ava.WalkPath.steps.back().Resolve().kind, GraphEdgeKind::Drop);
        FramesToArrive(ava);
        EXPECT_EQ(Cues(), std::vector<std::string>({c.cue}));
        // Ships are 8 tiles wide; an offset of 10 keeps them apart.
        x += 10;
    }
}

TEST_F(MovementFramesTest, TheFacingFollowsTheWalkOnlyWhenFlipped)
{
    struct Case
    {
        int32_t mode;
        float facing;
    };
    Ship(kCorridor);
    int32_t row = 1;
    for (const Case c : {Case{kDirectionRotate, 1.0f}, Case{kDirectionFlipX, -1.0f}}) {
        SCOPED_TRACE(c.mode);
        // The counter only shifts columns: the walks go left from 6 to 3 and from 16 to 13, both
        // along row 2, with the actor facing right at first.
        Actor& ava = Walker({6 + 10 * (row - 1), 2}, [&](ActorDefinition& d) { d.directionMode = c.mode; });
        ava.Facing = {1.0f, 0.0f};
        WalkTo(ava, {3 + 10 * (row - 1), 2});
        ++row;
        Frames(ava, 2);
        EXPECT_EQ(ava.Facing.x, c.facing);
    }
}

TEST_F(MovementFramesTest, AStepThatDoesNotLeaveTheActorsNodeIsDropped)
{
    Ship(kCorridor);
    Actor& ava = Walker({2, 2});
    WalkTo(ava, {5, 2});
    GraphNode& far = NodeAt({9, 2});
    // The stray step starts at (9, 2), not at the actor's node, and lies at the back, so it is the
    // next one due. Four steps are queued before the update and three remain.
    ava.WalkPath.AppendStep({&far, 0});
    Frames(ava, 1);
    EXPECT_EQ(ava.WalkPath.steps.size(), 3u) << "the stray step went, the walk goes on";
}

TEST_F(MovementFramesTest, PlacedInTheAirItFallsToTheFloorAndLands)
{
    Ship(LedgeShip(4));
    Actor& ava = Walker({5, 1}, [](ActorDefinition& d) { d.landingSound = const_string_ref("thud"); });
    Movement().PlaceActorAt(ava, {5 * 120.0f + 60.0f, 1 * 60.0f + 30.0f});
    // The node is already the floor tile beneath, while the height still to fall, 5 - 1 = 4 rows,
    // is kept apart from it.
    EXPECT_EQ(ava.Node->worldTile, iVector2(5, 5));
    EXPECT_EQ(ava.FallHeight, 4.0f);
    EXPECT_TRUE(Movement().ArePathsDirty());
    Frames(ava, 1);
    EXPECT_LT(ava.FallHeight, 4.0f);
    // World y grows downwards, so a smaller y is a body still above the floor.
    EXPECT_LT(ava.Body.GetPosition().y, ava.TileToWorld({5, 5}).y);
    Frames(ava, 30);
    EXPECT_EQ(ava.FallHeight, 0.0f);
    EXPECT_EQ(Cues(), std::vector<std::string>({"thud"}));
    EXPECT_EQ(ava.Body.GetPosition().y, ava.TileToWorld({5, 5}).y);
}

} // namespace
} // namespace vek
