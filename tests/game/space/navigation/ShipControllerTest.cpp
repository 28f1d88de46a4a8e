/*
 * Feeds the ship controller hand-made input and single updates on small generated maps, then reads
 * the results from the state it shares with the world, the session and the campaign. Taps, the
 * stick and the activate action either start a travel or reach the recording interaction. A move,
 * a jump or a pending camera tour holds such input back. The tour tests move the camera tween's
 * clock by hand, so that they decide when a stop is reached and how long it has been held.
 */
#include "game/space/navigation/ShipController.h"

#include "../RecordingMapMarks.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/space/SpaceActor.h"
#include "game/space/navigation/SpaceActorMover.h"
#include "game/space/navigation/SpaceNodeInteraction.h"
#include "game/space/rules/SpaceMapRules.h"

#include "NavigationFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Stands in for the real interaction and keeps the node ids in call order, so a test sees both
// which node was acted on and how often.
struct RecordingInteraction : SpaceNodeInteraction
{
    void InteractWithNode(const SpaceMapNode& node) override { nodes.push_back(node.id); }
    std::vector<int32_t> nodes;
};

// Each test calls PlaceShip before it uses the controller, since the map, the current node and the
// player's ship are all set there.
class ShipControllerTest : public test::NavigationTest
{
protected:
    // Every node revealed; the ship stands on node 1, the campaign's current node.
    SpaceActor& PlaceShip(const std::vector<test::GraphNodeSpec>& nodes, const test::EdgeList& edges)
    {
        LoadMap(nodes, edges);
        for (SpaceMapNode& node : session.spaceMap.GetNodes())
            node.revealed = true;
        persistent->SpaceMapNode = 1;
        // The map has to be loaded by now and to hold a node 1, whose position the ship takes.
        SpaceActor& ship = world.AddActor("player_ship", Node(1).position);
        world.SetPlayerShip(ship.id);
        return ship;
    }

    // The pointer works in screen coordinates, so the map point goes through the world's camera
    // first. The result is whether the controller handled the input.
    bool Tap(const fpVector2& mapPoint)
    {
        UserInput input;
        input.pointer.tap = true;
        input.pointer.position = world.WorldToScreen(mapPoint);
        return controller.HandleInput(input);
    }

    // Zero degrees points right and 90 points down. An action's value carries no sign, so the
    // direction lies in which action is set: 45 degrees gives move_right and move_down about 0.707
    // each.
    bool Stick(float degrees)
    {
        UserInput input;
        const float x = std::cos(degrees * 3.14159265f / 180.0f),
                    y = std::sin(degrees * 3.14159265f / 180.0f);
        input.GetAction(x >= 0.0f ? "move_right" : "move_left").value = std::fabs(x);
        input.GetAction(y >= 0.0f ? "move_down" : "move_up").value = std::fabs(y);
        return controller.HandleInput(input);
    }

    // The ids of the ship's path, destination first.
    std::vector<int32_t> ShipPath() const { return Ids(world.GetPlayerShip()->path); }

    AssetHandler assets;
    AchievementProgress achievements;
    test::RecordingMapMarks status;
    RecordingInteraction interaction;
    SpaceActorMover mover{world};
    SpaceMapRules rules{assets, world, status, achievements};
    // Declared after the members it is built over, because members are constructed in this order
    // and destroyed in reverse.
    ShipController controller{world, rules, interaction, status};
};

// The limit itself is outside: 99 units selects and 100 does not. A tap inside the node's bounds
// selects at 100 units too, as (500, 100) lies in the rectangle from (450, 50) to (550, 150).
TEST_F(ShipControllerTest, ATapSelectsTheNearestRevealedNodeWithin100Units)
{
    const struct
    {
        const char* label;
        float distance;
        bool inBounds;
        bool moves;
    } cases[] = {
        {"at 99 units", 99.0f, false, true},
        {"at 100 units", 100.0f, false, false},
        {"at 100 units, inside the node's drawing", 100.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        world.Clear();
        SpaceActor& ship = PlaceShip({{1, {0.0f, 0.0f}}, {2, {500.0f, 0.0f}}}, {{1, 2}});
        const fpVector2 tap(500.0f, c.distance);
        if (c.inBounds)
            Node(2).bounds = fpRect(450.0f, 50.0f, 100.0f, 100.0f);
        // The tap counts as handled even where it selects no node.
        EXPECT_TRUE(Tap(tap));
        EXPECT_EQ(ship.moving, c.moves);
        EXPECT_EQ(ShipPath(), c.moves ? std::vector<int32_t>{2} : std::vector<int32_t>{});
        // The campaign's node changes when the travel starts, not on arrival: no update has run
        // here.
        EXPECT_EQ(persistent->SpaceMapNode, c.moves ? 2 : 1);
        EXPECT_TRUE(interaction.nodes.empty());
    }
}

TEST_F(ShipControllerTest, ATravelQueuesTheMoveCue)
{
    PlaceShip({{1, {0.0f, 0.0f}}, {2, {500.0f, 0.0f}}}, {{1, 2}});
    ASSERT_TRUE(controller.TravelTo(&Node(2)));
    ASSERT_EQ(session.soundRequests.size(), 1u);
    EXPECT_EQ(session.soundRequests[0].cue.view(), "ship_move");
    EXPECT_TRUE(session.soundRequests[0].global);
}

TEST_F(ShipControllerTest, TappingTheCurrentNodeInteractsWithoutMoving)
{
    SpaceActor& ship = PlaceShip({{1, {0.0f, 0.0f}}, {2, {500.0f, 0.0f}}}, {{1, 2}});
    EXPECT_TRUE(Tap({10.0f, 0.0f}));
    EXPECT_EQ(interaction.nodes, std::vector<int32_t>{1});
    EXPECT_FALSE(ship.moving);
    EXPECT_TRUE(ship.path.empty());
}

// Without an edge there is no path, so the refused travel must leave the ship and the campaign's
// node as they were.
TEST_F(ShipControllerTest, AnUnreachableNodeStartsNothing)
{
    SpaceActor& ship = PlaceShip({{1, {0.0f, 0.0f}}, {2, {500.0f, 0.0f}}}, {});
    EXPECT_FALSE(controller.TravelTo(&Node(2)));
    EXPECT_FALSE(ship.moving);
    EXPECT_EQ(persistent->SpaceMapNode, 1);
}

TEST_F(ShipControllerTest, TheStickTakesTheNeighbourItPointsAtBest)
{
    // Node 3 of the fourth case lies at 160 degrees, so a stick at 80 is equally far from it and
    // from node 2 at 0 degrees. Both dots are cos 80, about 0.17.
    const float far = 160.0f * 3.14159265f / 180.0f;
    const fpVector2 at160(100.0f * std::cos(far), 100.0f * std::sin(far));
    // Node 2 to the right and node 3 below, in that edge order, and an edge to an id not on the map.
    const std::vector<test::GraphNodeSpec> rightAndDown = {
        {1, {0.0f, 0.0f}}, {2, {100.0f, 0.0f}}, {3, {0.0f, 100.0f}}};
    const test::EdgeList rightAndDownEdges = {{1, 99}, {1, 2}, {1, 3}};
    const struct
    {
        const char* label;
        std::vector<test::GraphNodeSpec> nodes;
        test::EdgeList edges;
        float degrees;
        std::vector<int32_t> blocked;
        // Destination first, and empty where no neighbour is taken.
        std::vector<int32_t> path;
    } cases[] = {
        {"straight at a neighbour", rightAndDown, rightAndDownEdges, 0.0f, {}, {2}},
        {"45 degrees between two: the later in edge order", rightAndDown, rightAndDownEdges, 45.0f, {}, {3}},
        {"the same with the edges the other way", rightAndDown, {{1, 3}, {1, 2}}, 45.0f, {}, {2}},
        {"80 degrees from both neighbours (dot below 0.3): none",
         {{1, {0.0f, 0.0f}}, {2, {100.0f, 0.0f}}, {3, at160}},
         {{1, 2}, {1, 3}},
         80.0f,
         {},
         {}},
        {"a blocked neighbour of a blocked node is passed over",
         rightAndDown,
         rightAndDownEdges,
         30.0f,
         {1, 2},
         {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        world.Clear();
        PlaceShip(c.nodes, c.edges);
        // Blocked only after PlaceShip, because loading the map unblocks every node. At 30 degrees
        // node 2 has the better dot, 0.87 against 0.5, but with nodes 1 and 2 both blocked the
        // choice falls to node 3.
        for (const int32_t id : c.blocked)
            Node(id).blocked = true;
        EXPECT_TRUE(Stick(c.degrees));
        EXPECT_EQ(ShipPath(), c.path);
    }
}

TEST_F(ShipControllerTest, ActivateActsOnTheCurrentNode)
{
    PlaceShip({{1, {0.0f, 0.0f}}, {2, {500.0f, 0.0f}}}, {{1, 2}});
    UserInput input;
    input.GetAction("activate").flags = kActionPressed;
    EXPECT_TRUE(controller.HandleInput(input));
    EXPECT_EQ(interaction.nodes, std::vector<int32_t>{1});
}

TEST_F(ShipControllerTest, InputWaitsForTheMoveAndTheJump)
{
    SpaceActor& ship = PlaceShip({{1, {0.0f, 0.0f}}, {2, {500.0f, 0.0f}}}, {{1, 2}});
    ship.moving = true;
    EXPECT_FALSE(Tap({500.0f, 0.0f}));
    // Cleared so that the second tap is held back by the jump alone.
    ship.moving = false;
    world.jumpState = 2;
    EXPECT_FALSE(Tap({500.0f, 0.0f}));
    EXPECT_TRUE(ship.path.empty());
}

// Near its target a resting ship turns flat to the side it already faces, and to the right when
// its facing has no sideways part. The cases put the limit between 29 and 31 units; beyond it the
// facing stays.
TEST_F(ShipControllerTest, ARestingShipLevelsOut)
{
    SpaceActor& ship = PlaceShip({{1, {0.0f, 0.0f}}}, {});
    const struct
    {
        fpVector2 facing;
        fpVector2 offTarget;
        fpVector2 after;
    } cases[] = {
        {{-0.6f, 0.8f}, {29.0f, 0.0f}, {-1.0f, 0.0f}},
        {{0.6f, -0.8f}, {0.0f, 29.0f}, {1.0f, 0.0f}},
        {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}},
        {{-0.6f, 0.8f}, {31.0f, 0.0f}, {-0.6f, 0.8f}},
    };
    for (const auto& c : cases) {
        ship.facing = c.facing;
        ship.position = ship.target + c.offTarget;
        UserInput input;
        EXPECT_TRUE(controller.HandleInput(input));
        EXPECT_EQ(ship.facing, c.after);
    }
}

TEST_F(ShipControllerTest, AJumpCarriesTheShipAlongItsExit)
{
    SpaceActor& ship = PlaceShip({{1, {0.0f, 0.0f}}, {2, {0.0f, -300.0f}}}, {{1, 2}});
    world.jumpState = 1;
    world.jumpDuration = 2.0f;
    world.jumpTimer = 1.0f;
    // The expected offset is exact, so the progress comes from the timer as set, 1 of 2 seconds,
    // without this frame added. It gives 93.75 units, pointing away from the only neighbour.
    controller.Update(kFrame);
    // Half way through leaving, the progress is 0.5 cubed.
    EXPECT_EQ(ship.jumpOffset, fpVector2(0.0f, 0.125f * 750.0f));
    world.jumpState = 0;
    controller.Update(kFrame);
    EXPECT_EQ(ship.jumpOffset, fpVector2());
}

// Starts each test with three camera stops waiting and the tour pending, so the controller deals
// with the tour before other input.
class ShipControllerTourTest : public ShipControllerTest
{
protected:
    void SetUp() override
    {
        PlaceShip({{1, {0.0f, 0.0f}}, {2, {500.0f, 0.0f}}}, {{1, 2}});
        world.cameraTargets = {{0.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 0.0f}};
        world.tourPending = true;
    }

    bool PressSkip()
    {
        UserInput input;
        input.GetAction("skip").flags = kActionPressed;
        const bool handled = controller.HandleInput(input);
        // The controller uses the press up, so a later reader of the same input does not see it.
        EXPECT_FALSE(input.IsPressed("skip"));
        return handled;
    }
};

TEST_F(ShipControllerTourTest, SkipHurriesTheMoveOrEndsTheHold)
{
    world.tween.Start({200.0f, 0.0f}, 4, 1500.0f);
    world.tween.elapsed = 1.0f;
    world.tween.duration = 3.0f;
    EXPECT_TRUE(PressSkip());
    // Elapsed time and duration both shrink to a fifth, so the camera stays a third of the way
    // along and does not jump. The 2 seconds left become 0.4.
    EXPECT_FLOAT_EQ(world.tween.elapsed, 0.2f);
    EXPECT_FLOAT_EQ(world.tween.duration, 0.6f);

    // With the elapsed time equal to the duration the move is over, so this skip leaves the
    // duration alone and moves the hold on to 0.75 s.
    world.tween.elapsed = 0.6f;
    world.tween.timeSinceArrival = 0.1f;
    EXPECT_TRUE(PressSkip());
    EXPECT_FLOAT_EQ(world.tween.duration, 0.6f);
    EXPECT_FLOAT_EQ(world.tween.timeSinceArrival, 0.75f);

    // Other input waits for the tour.
    EXPECT_FALSE(Stick(0.0f));
    EXPECT_FALSE(world.GetPlayerShip()->moving);
}

TEST_F(ShipControllerTourTest, StopsComeLastAddedFirst)
{
    std::vector<fpVector2> visited;
    int firstMoveFrame = -1;
    // The frame limit ends the loop should the tour stall. The last stop stays in the list until
    // its hold is over, so an empty list means the tour has run through.
    for (int frame = 0; frame < 600 && !world.cameraTargets.empty(); ++frame) {
        controller.Update(kFrame);
        if (!world.tween.active)
            continue;
        // A stop stays the target for many frames and is noted only when it differs from the one
        // before.
        if (visited.empty() || visited.back() != world.tween.targetPosition) {
            visited.push_back(world.tween.targetPosition);
            if (firstMoveFrame < 0)
                firstMoveFrame = frame;
        }
        // The camera arrives at once and holds there.
        world.tween.timeSinceArrival += kFrame;
    }
    EXPECT_EQ(visited, (std::vector<fpVector2>{{200.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, 0.0f}}));
    // The first move waits 0.75 s.
    EXPECT_EQ(firstMoveFrame, 45);
    EXPECT_FALSE(world.tween.active);
    controller.Update(kFrame);
    EXPECT_FALSE(world.tourPending);
}

TEST_F(ShipControllerTourTest, TheTourWaitsWhileAConversationShows)
{
    session.talkShowing = true;
    // Five seconds, far longer than the 0.75 s wait, and still no stop may be used up.
    for (int frame = 0; frame < 300; ++frame) {
        controller.Update(kFrame);
        world.tween.timeSinceArrival += kFrame;
    }
    EXPECT_EQ(world.cameraTargets.size(), 3u);
    session.talkShowing = false;
    controller.Update(kFrame);
    EXPECT_EQ(world.cameraTargets.size(), 3u) << "the wait starts again once the talk ends";
}

} // namespace
} // namespace vek
