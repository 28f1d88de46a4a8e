/*
 * Exercises a live SpaceWorld: giving out ids, removing actors in rounds, clearing, the busy
 * state, jump progress and the screen transform. The tests change the fixture's world directly and
 * read the effects from return values, the session, and the id lists that the fixture's event
 * handlers fill. An actor leaves in two steps, MarkForRemoval and then ProcessRemovals, while
 * Clear empties the world in one call.
 */
#include "engine/foundation/settings/CheckReleaseError.h"
#include "game/session/campaign/EncounterTrigger.h"

#include "../../support/ErrorOf.h"
#include "SpaceWorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using test::ActorsRecord;
using test::SpaceWorldTest;

TEST_F(SpaceWorldTest, IdsCountUpAndWrapPast0)
{
    EXPECT_EQ(world.AddActor("player_ship", {3.0f, 4.0f}).position, (fpVector2{3.0f, 4.0f}));
    EXPECT_EQ(world.AddActor("player_ship", {}).id, 2u);
    EXPECT_EQ(added, (std::vector<uint32_t>{1, 2}));

    // Loading replaces actors 1 and 2 with 2 alone and puts the last id at its maximum. Adding one
    // wraps to 0, which is no valid id, so the next is 1, and after that the held 2 is skipped for
    // 3.
    InputArchive in = test::ArchiveOver(ActorsRecord(0xFFFFFFFF, 0, {{"player_ship", 2}}));
    world.LoadActors(in);
    // 1 is free again; 2 is still held.
    EXPECT_EQ(world.AddActor("player_ship", {}).id, 1u);
    EXPECT_EQ(world.AddActor("player_ship", {}).id, 3u);
}

TEST_F(SpaceWorldTest, AnUnknownDefinitionIsAContentFault)
{
    try {
        world.AddActor("no_such_ship", {});
        FAIL() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_NE(std::string(error.what()).find("no_such_ship"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(added.empty());
    // The failed call used up no id, so the first actor added still gets 1.
    EXPECT_EQ(world.AddActor("player_ship", {}).id, 1u);
}

TEST_F(SpaceWorldTest, AnActorAHandlerMarksLeavesInTheNextRound)
{
    SpaceActor& first = world.AddActor("player_ship", {});
    SpaceActor& second = world.AddActor("player_ship", {});
    SpaceActor& third = world.AddActor("player_ship", {});
    world.SetPlayerShip(third.id);
    // The third actor is marked while the removal of the first is being announced, so
    // ProcessRemovals has to cope with its list of marks growing as it runs.
    const ConnectionHandle marker = world.actorRemovedEvent.Connect([&](SpaceActor& actor) {
        if (actor.id == 1)
            world.MarkForRemoval(third);
    });
    world.MarkForRemoval(first);
    world.MarkForRemoval(second);
    // A second mark on the same actor must not announce it twice.
    world.MarkForRemoval(second);
    // A marked actor can no longer be found, although its removal has not been announced yet.
    EXPECT_EQ(world.FindActor(1), nullptr);

    world.ProcessRemovals();
    // One call goes on until no marks are left: 1 and 2 in the first round, then 3, marked during
    // it.
    EXPECT_EQ(removed, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(world.GetPlayerShip(), nullptr);
    EXPECT_EQ(SavedActors(), ActorsRecord(3, 0, {}));
}

// Clear removes every actor with one event each, and drops only a request the map made.
TEST_F(SpaceWorldTest, ClearRemovesEveryActorAndTheMapsRequest)
{
    struct Case
    {
        const char* name;
        const char* location;
        bool kept;
    };
    const Case cases[] = {{"a request of the map", "dock", false}, {"a debug request", "", true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (int step = 0; step < 3; ++step)
            world.AddActor("player_ship", {});
        world.SetPlayerShip(added.back());
        session.pendingTrigger = std::make_shared<EncounterTrigger>("pirate_raid", test.location);

        world.Clear();
        // Neither list is emptied between the cases, so the second pass compares ids 1 to 6, and
        // Clear has to remove actors in the order they were added.
        EXPECT_EQ(removed, added);
        for (uint32_t id : added)
            EXPECT_EQ(world.FindActor(id), nullptr);
        EXPECT_EQ(world.GetPlayerShip(), nullptr);
        EXPECT_EQ(session.pendingTrigger != nullptr, test.kept);

        // ClearEncounterRequest alone must keep or drop the same requests as Clear, so a fresh
        // request is set and held to the same expectation.
        session.pendingTrigger = std::make_shared<EncounterTrigger>("pirate_raid", test.location);
        world.ClearEncounterRequest();
        EXPECT_EQ(session.pendingTrigger != nullptr, test.kept);
    }
}

TEST_F(SpaceWorldTest, TheWorldIsBusyWhileTheCameraMovesOrATalkShows)
{
    EXPECT_FALSE(world.IsBusy());
    session.talkShowing = true;
    EXPECT_TRUE(world.IsBusy());
    // The talk is ended first, so that the moving camera alone makes the world busy.
    session.talkShowing = false;
    world.tween.Start({10.0f, 0.0f}, 0, 100.0f);
    EXPECT_TRUE(world.IsBusy());
}

TEST_F(SpaceWorldTest, JumpProgressRunsOutwardThenBack)
{
    struct Case
    {
        int32_t state;
        float timer;
        float progress;
    };
    // The values are cubes of the share of time: at 0.3 of 0.6 seconds, state 1 gives (1 - 0.5)^3
    // = 0.125 and state 2 gives 0.5^3 = 0.125. State 0 gives 0 even with time on the timer.
    const Case cases[] = {{1, 0.6f, 0.0f},   {1, 0.3f, 0.125f}, {1, 0.0f, 1.0f}, {2, 0.6f, 1.0f},
                          {2, 0.3f, 0.125f}, {2, 0.0f, 0.0f},   {0, 0.3f, 0.0f}};
    world.jumpDuration = 0.6f;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "state " << test.state << " timer " << test.timer);
        world.jumpState = test.state;
        world.jumpTimer = test.timer;
        EXPECT_NEAR(world.GetJumpProgress(), test.progress, 1e-6f);
    }
}

TEST_F(SpaceWorldTest, ScreenToWorldInvertsWorldToScreen)
{
    world.camera.zoom = 2.0f;
    world.camera.position = {300.0f, -40.0f};
    world.camera.viewport = {0.0f, 0.0f, 1280.0f, 720.0f};
    // The transform has to be worked out again after zoom, position and viewport are changed,
    // before points are converted.
    world.camera.UpdateTransform();

    // The camera's position lands in the middle of the viewport, (1280 / 2, 720 / 2). At zoom 2 a
    // point 10 units to the right lands 20 pixels to the right, at 660.
    EXPECT_EQ(world.WorldToScreen({300.0f, -40.0f}), (fpVector2{640.0f, 360.0f}));
    EXPECT_EQ(world.WorldToScreen({310.0f, -40.0f}), (fpVector2{660.0f, 360.0f}));
    for (const fpVector2 point : {fpVector2{0.0f, 0.0f}, fpVector2{-125.5f, 812.25f}}) {
        const fpVector2 back = world.ScreenToWorld(world.WorldToScreen(point));
        EXPECT_NEAR(back.x, point.x, 1e-3f);
        EXPECT_NEAR(back.y, point.y, 1e-3f);
    }
}

} // namespace
} // namespace vek
