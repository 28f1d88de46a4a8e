/*
 * Drives the battle's debug flags and debug spawn through whole frames and checks what they leave
 * in the campaign data, the world and the crew. A test raises a flag or hands in input, runs
 * Frame() and reads the result. The cash and input-unfreeze flags are one-shot: the frame that
 * acts on them also clears them. With manual placement on, a spawned actor also answers to
 * HandleInput, and the tests look for its move or removal after the next frame.
 */
#include "engine/runtime/input/UserInput.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileMap.h"

#include "../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

constexpr int32_t kFloorNode = 0x04;

class DebugToolsTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }

    Actor& Leader() const { return *world->Registry.FindActor(world->LeaderActorId); }
    // Returns a new input with one action pressed; the test keeps it, so it can check afterwards
    // whether HandleInput took the press.
    static UserInput Pressed(const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        return input;
    }
};

TEST_F(DebugToolsTest, CashIsAddedOnceWithinTheMoneyLimits)
{
    struct Case
    {
        int32_t money;
        int32_t after;
    };
    // Each use adds 5000 and stops at 999999: 996000 + 5000 would be 1001000, so only 3999
    // arrives.
    for (const Case& c : {Case{0, 5000}, Case{123, 5123}, Case{996000, 999999}, Case{999999, 999999}}) {
        SCOPED_TRACE(c.money);
        persistent->Money = c.money;
        simulator->GetDebugFlags().cash = true;
        Frame();
        EXPECT_EQ(persistent->Money, c.after);
        EXPECT_FALSE(simulator->GetDebugFlags().cash);
        Frame();
        EXPECT_EQ(persistent->Money, c.after) << "once";
    }
}

TEST_F(DebugToolsTest, UnfreezingClearsTheInputLock)
{
    world->InputLock.Set(0, 1);
    world->InputLock.Set(2, 3);
    Frame();
    Frame();
    ASSERT_EQ(world->InputLock.GetValue(), 3);
    simulator->GetDebugFlags().unfreezeInput = true;
    Frame();
    EXPECT_EQ(world->InputLock.GetValue(), 0);
    EXPECT_FALSE(simulator->GetDebugFlags().unfreezeInput);
}

// A debug spawn lands on a free floor tile near the leader and joins the crew; with manual placement the
// move keys step it a tile at a time and "skip" takes it away.
TEST_F(DebugToolsTest, ASpawnedActorJoinsTheCrewAndManualPlacementMovesOrDropsIt)
{
    simulator->OnBattleStart();
    const size_t actors = world->Registry.Actors.Size();
    simulator->SpawnDebugEntity("no_such_actor", 1);
    simulator->SpawnDebugEntity("ava", 0);
    EXPECT_EQ(world->Registry.Actors.Size(), actors) << "unknown definitions spawn nothing";

    // Only three floor tiles, the leader's own among them. The search goes row by row from above, so the
    // free one in the leader's row wins over the one below it.
    const iVector2 at = Leader().GetTilePosition();
    world->Registry.TileMaps.ForEach([](TileMap& map) {
        for (GraphNode& node : map.GetGraph().GetNodes())
            node.kindBits = 0;
    });
    // Zeroing kindBits everywhere first keeps the fixture's own floor out of the search, so the
    // expected tile follows from these offsets alone.
    for (const iVector2 offset : {iVector2(0, 0), iVector2(-2, 1), iVector2(3, 0)})
        simulator->GetTileMapSimulator().GetNode(at + offset)->kindBits = kFloorNode;
    simulator->GetDebugFlags().spawnManual = true;
    simulator->SpawnDebugEntity("ava", 1);
    ASSERT_EQ(world->Registry.Actors.Size(), actors + 1);
    Actor* spawned = nullptr;
    // The first match is kept, so this alone does not prove that the actor is the new one; the
    // CrewIds.back() check below ties it to the spawn.
    world->Registry.Actors.ForEach([&](Actor& actor) {
        if (actor.ActorDef->GetName() == const_string_ref("ava") && !spawned)
            spawned = &actor;
    });
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Faction, Constants::GetDefault().playerFaction);
    EXPECT_EQ(world->CrewIds.back(), spawned->Id);
    EXPECT_EQ(spawned->GetTilePosition(), at + iVector2(3, 0));
    EXPECT_EQ(spawned->Node, simulator->GetTileMapSimulator().GetNode(at + iVector2(3, 0)));

    const fpVector2 before = spawned->Body.GetPosition();
    UserInput right = Pressed("move_right");
    simulator->HandleInput(right);
    Frame();
    // A tile is 120 units wide, so one press shifts x by 120 and leaves y alone.
    EXPECT_EQ(spawned->Body.GetPosition(), before + fpVector2(120.0f, 0.0f));
    EXPECT_EQ(spawned->Node, nullptr) << "off the graph while it moves";

    // The id is saved before the skip because the next frame removes the actor, after which the
    // pointer must not be used.
    const uint32_t id = spawned->Id;
    UserInput skip = Pressed("skip");
    simulator->HandleInput(skip);
    EXPECT_FALSE(skip.IsPressed("skip")) << "taken";
    Frame();
    EXPECT_EQ(world->Registry.FindEntity(id), nullptr);
    UserInput again = Pressed("skip");
    simulator->HandleInput(again);
    EXPECT_TRUE(again.IsPressed("skip")) << "nothing to place any more";
}

} // namespace
} // namespace vek
