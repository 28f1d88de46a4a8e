/*
 * Drives the ship mover over two-node maps and checks three things it keeps apart: the target that
 * runs along the edge, the drawn position that trails behind it, and the heading. The map has to
 * be loaded first, because a ship is placed on its nodes and its path points at them. Where one
 * test uses several ships, the world is cleared in between, which leaves the map's nodes in place
 * for the next ship.
 */
#include "game/space/navigation/SpaceActorMover.h"

#include "engine/foundation/math/Angle.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceActorDefinition.h"

#include "NavigationFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SpaceActorMoverTest : public test::NavigationTest
{
protected:
    // A ship on node 1 with its own definition, bound for node 2.
    SpaceActor& ShipBoundFor2(float maxSpeed, float rotationSpeed, float rotationMax)
    {
        // The ship gets an edited copy of its definition, so the speeds set here do not reach
        // other ships built from the same one. Nodes 1 and 2 must already be loaded.
        SpaceActor& ship = world.AddActor("player_ship", Node(1).position);
        auto definition = std::make_shared<SpaceActorDefinition>(*ship.definition);
        definition->maxSpeed = maxSpeed;
        definition->rotationSpeed = rotationSpeed;
        definition->rotationMax = rotationMax;
        ship.definition = definition;
        ship.path = {&Node(2)};
        ship.moving = true;
        return ship;
    }

    SpaceActorMover mover{world};
};

TEST_F(SpaceActorMoverTest, ANewShipStandsOnItsNearestNode)
{
    // The ship is about 64 units from node 2 and about 253 from node 1. Its target is the node's
    // position, not the place where it was added.
    LoadMap({{1, {0.0f, 0.0f}}, {2, {300.0f, 0.0f}}}, {{1, 2}});
    const SpaceActor& ship = world.AddActor("player_ship", {250.0f, 40.0f});
    EXPECT_EQ(ship.node, &Node(2));
    EXPECT_EQ(ship.target, Node(2).position);
}

TEST_F(SpaceActorMoverTest, AnEdgeTakesAQuarterSecondWhateverItsLength)
{
    for (const float length : {10.0f, 5000.0f}) {
        SCOPED_TRACE(length);
        LoadMap({{1, {0.0f, 0.0f}}, {2, {length, 0.0f}}}, {{1, 2}});
        world.Clear();
        SpaceActor& ship = ShipBoundFor2(3.5f, 5.0f, 25.0f);
        // A quarter second is 15 frames, so after 14 the target is 14/15 along the edge and the
        // ship still counts as on node 1.
        for (int frame = 0; frame < 14; ++frame)
            mover.Update(kFrame);
        EXPECT_EQ(ship.node, &Node(1));
        // The tolerance scales with the length, as float error does: 0.05 for the edge of 5000.
        EXPECT_NEAR(ship.target.x, length * 14.0f / 15.0f, length * 1e-5f);
        mover.Update(kFrame);
        EXPECT_EQ(ship.node, &Node(2));
        EXPECT_EQ(ship.target, Node(2).position);
        EXPECT_TRUE(ship.path.empty());
        EXPECT_EQ(ship.progress, 0.0f);
        // The path is already empty here, and an update without a path ends the movement.
        mover.Update(kFrame);
        EXPECT_FALSE(ship.moving);
    }
}

TEST_F(SpaceActorMoverTest, TheDrawnPositionFollowsAtMaxSpeed)
{
    LoadMap({{1, {0.0f, 0.0f}}, {2, {600.0f, 0.0f}}}, {{1, 2}});
    SpaceActor& still = ShipBoundFor2(0.0f, 5.0f, 25.0f);
    // Thirty frames are twice the time an edge takes, so the node changes even though a max speed
    // of 0 holds the drawn position still.
    for (int frame = 0; frame < 30; ++frame)
        mover.Update(kFrame);
    EXPECT_EQ(still.node, &Node(2));
    EXPECT_EQ(still.position, Node(1).position);

    world.Clear();
    SpaceActor& ship = ShipBoundFor2(6.0f, 5.0f, 25.0f);
    // The target is at 600 / 15 = 40 after one frame, and 6.0 / 60 gives the tenth of that
    // distance, so the ship is drawn at 4.
    mover.Update(kFrame);
    // A tenth of the way to the target, which is a fifteenth along the edge.
    EXPECT_NEAR(ship.position.x, 40.0f * 0.1f, 1e-3f);
}

TEST_F(SpaceActorMoverTest, TheHeadingTiltsNoFurtherThanMax)
{
    constexpr float kDegrees = kPi / 180.0f;
    // Positive y points down. A leftward course is measured from the mirrored facing: (-100, 100)
    // lies 45 degrees off it, is held to 20 and ends up at 340 degrees.
    const struct
    {
        const char* label;
        fpVector2 to;
        float max;
        float angle; // radians in [0, 2pi)
    } cases[] = {
        {"down and right, 45 degrees past a 20 degree arc", {100.0f, 100.0f}, 20.0f, 20.0f * kDegrees},
        {"up and right", {100.0f, -100.0f}, 20.0f, kTwoPi - 20.0f * kDegrees},
        {"down and left: the mirrored heading tilts the other way",
         {-100.0f, 100.0f},
         20.0f,
         kTwoPi - 20.0f * kDegrees},
        {"within the arc", {100.0f, 10.0f}, 20.0f, std::atan2(10.0f, 100.0f)},
        {"a half width of 180 degrees clamps nothing", {100.0f, 100.0f}, 180.0f, 45.0f * kDegrees},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LoadMap({{1, {0.0f, 0.0f}}, {2, c.to}}, {{1, 2}});
        world.Clear();
        // A turning rate that reaches the heading within one frame.
        SpaceActor& ship = ShipBoundFor2(3.5f, 1000.0f, c.max);
        mover.Update(kFrame);
        EXPECT_NEAR(ship.angle, c.angle, 1e-4f);
    }
}

} // namespace
} // namespace vek
