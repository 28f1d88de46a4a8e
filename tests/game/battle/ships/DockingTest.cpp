/*
 * Runs a visiting ship through its approach, docking, stay and departure beside the player's ship,
 * one fixed frame at a time. A test puts the visitor into a docking state by hand or calls Undock,
 * then steps the tile map simulator and watches position, state, doors, events and sounds. The
 * docking pause on the world links the phases: it holds an arriving ship in DockingIn after it has
 * reached its place. Events and sound requests pile up over a whole test, so the expected counts
 * are totals since SetUp.
 */
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/entities/Door.h"

#include "WalkGraphFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

const std::vector<std::string> kHullShip = {
    "##############", "#............#", "#............#",
    "#............#", "#............#", "##############",
};

constexpr float kFrame = 1.0f / 30.0f;
const fpVector2 kAway(8000.0f, 0.0f);
// The visitor's left edge when docked: 14 columns of 120 pixels, just right of the player's hull,
// which is 14 cells wide.
const fpVector2 kDocked(1680.0f, 0.0f);

// The player's ship at the origin, docked, with a visitor joining it from the right.
class DockingTest : public test::WalkGraphFixture
{
protected:
    void SetUp() override
    {
        WalkGraphFixture::SetUp();
        player = &AddShip(kHullShip);
        player->dockingState = DockingState::Docked;
        // The rightmost column, facing the visitor; the docking door built below stands on the
        // same tile.
        player->exitTile = {13, 4};
        world->PlayerShipId = player->Id;
        visitor = &AddShip(kHullShip, {14, 0});
        visitor->dockingState = DockingState::Docked;
        // Comes after both ships are in the world, because the graph edges are made here and not
        // when a ship is added.
        Tiles().RebuildGraphs();
        // Starts the impact count from zero, whatever the set-up has requested.
        session->soundRequests.clear();
    }
    void Approach(float seconds)
    {
        visitor->dockingState = DockingState::DockingIn;
        // Time left and duration start equal, so the whole way is still ahead. Zero seconds stands
        // for a ship that is placed without an approach.
        visitor->dockingTimeLeft = visitor->dockingDuration = seconds;
        visitor->startPosition = visitor->currentPosition = kAway;
        visitor->dockedPosition = kDocked;
    }
    Door& AddDockingDoor(bool open)
    {
        auto owned =
            std::make_unique<Door>(GameObjectDefinition::GetTable().Find("door"), Random::GetGlobal());
        owned->Body.SetPosition({13.5f * 120.0f, 4.5f * 60.0f});
        owned->DockingDoor = true;
        owned->Activation.Active = open;
        world->AssignEntityId(*owned);
        // The world takes ownership, so the reference is good only until the door is removed and
        // flushed.
        return static_cast<Door&>(world->AddEntity(std::move(owned)));
    }
    Actor& AddCrew(iVector2 tile)
    {
        // Puts the feet in the middle of the tile and one pixel above its lower edge, so they
        // still count as that tile. Tile (18, 4) gives (2220, 299), while y = 300 would already be
        // row 5.
        Actor& actor = SpawnActor("crew_gunner",
                                  {(float(tile.x) + 0.5f) * 120.0f, (float(tile.y) + 1.0f) * 60.0f - 1.0f});
        world->CrewIds.push_back(actor.Id);
        return actor;
    }
    // Advances the clock before the update, so the simulator sees the time at the end of the
    // frame.
    void Step() { Tiles().Update(UpdateInfo{kFrame, m_time += kFrame, false}); }
    int Count(const std::vector<std::string>& events, const std::string& name) const
    {
        return int(std::count(events.begin(), events.end(), name));
    }
    int Impacts() const
    {
        return int(std::count_if(session->soundRequests.begin(), session->soundRequests.end(),
                                 [](const SoundRequest& r) { return r.cue == "docking_impact"; }));
    }
    std::vector<std::string>& Events() const { return simulator->GetEffectSimulator().triggeredEvents; }

    TileMap* player = nullptr;
    TileMap* visitor = nullptr;
};

TEST_F(DockingTest, AShipEasesInReachesItsPlaceAtZeroAndDocksWhenThePauseEnds)
{
    // 0.95 s: frame 28 leaves 1.75 % of the time, frame 29 runs out.
    Approach(0.95f);
    Door& door = AddDockingDoor(false);
    // Closed and disabled at first, so the checks after the impact prove that docking both opens
    // and enables the door.
    door.Activation.Enabled = false;
    struct Row
    {
        int frame;
        int dockEvents;
        int impacts;
        bool atDock;
        bool pause;
    };
    // Frame numbers are totals, and the loop below steps only the difference between rows. The
    // "dock" event comes one frame ahead of the impact: 27 frames leave 0.05 s, about 5 %, which
    // is still too early for it.
    const Row rows[] = {
        {1, 0, 0, false, false}, {27, 0, 0, false, false}, {28, 1, 0, false, false},
        {29, 1, 1, true, true},  {30, 1, 1, true, true},
    };
    float lastX = kAway.x;
    int frame = 0;
    for (const Row& row : rows) {
        for (; frame < row.frame; ++frame) {
            Step();
            // From frame 29 on the ship stands exactly at the dock, where the strict comparisons
            // would fail.
            if (frame + 1 < 29) {
                // Eases out: every frame nearer, never past the dock.
                EXPECT_LT(visitor->currentPosition.x, lastX) << frame + 1;
                EXPECT_GT(visitor->currentPosition.x, kDocked.x) << frame + 1;
                lastX = visitor->currentPosition.x;
            }
        }
        SCOPED_TRACE(row.frame);
        EXPECT_EQ(Count(Events(), "dock"), row.dockEvents);
        EXPECT_EQ(Impacts(), row.impacts);
        EXPECT_EQ(visitor->currentPosition == kDocked, row.atDock);
        EXPECT_EQ(world->DockingPause > 0.0f, row.pause);
        EXPECT_EQ(visitor->dockingState, DockingState::DockingIn);
    }
    // The strong shake of the "dock" event is under way; the doors opened with the impact.
    EXPECT_TRUE(door.Activation.Active);
    EXPECT_TRUE(door.Activation.Enabled);
    EXPECT_EQ(session->travelSpeed, 0.0f);
    // Docked only in the frame in which the pause runs out.
    while (world->DockingPause > 0.0f) {
        EXPECT_EQ(visitor->dockingState, DockingState::DockingIn);
        Step();
        // Also bounds the loop, so a pause that does not run down fails the test instead of
        // hanging it.
        ASSERT_LT(++frame, 200);
    }
    EXPECT_EQ(visitor->dockingState, DockingState::Docked);
    // 1.5 s of frames, give or take the float rounding of the count-down.
    EXPECT_NEAR(frame, 29 + 45, 1);
    // Another second of frames shows that neither the event nor the impact repeats once the ship
    // is docked.
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_EQ(Count(Events(), "dock"), 1);
    EXPECT_EQ(Impacts(), 1);
    EXPECT_EQ(visitor->currentPosition, kDocked);
}

TEST_F(DockingTest, AShipPlacedWithNoApproachMakesNoImpact)
{
    Approach(0.0f);
    Step();
    // A single step is enough to place the ship, and the docking pause still follows although no
    // impact is heard.
    EXPECT_EQ(visitor->currentPosition, kDocked);
    EXPECT_EQ(Impacts(), 0);
    EXPECT_GT(world->DockingPause, 0.0f);
}

TEST_F(DockingTest, CrewAboardOrAtTheEdgeKeepsTheShipDocked)
{
    visitor->dockingState = DockingState::Docked;
    struct Case
    {
        const char* name;
        iVector2 crewTile;
        bool leaves;
    };
    // The visitor covers columns 14 to 27, so column 18 is aboard, and column 12 lies right beside
    // the hull column with the exit. The departing case has to stay last, since the totals after
    // the loop expect one departure out of three tries.
    const Case cases[] = {
        {"aboard the visitor", {18, 4}, false},
        {"at the player ship's edge", {12, 4}, false},
        {"deep in the player ship", {3, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        visitor->dockingState = DockingState::Docked;
        Actor& crew = AddCrew(c.crewTile);
        // Not even a forced departure leaves with crew aboard.
        EXPECT_EQ(Tiles().Undock(false), c.leaves);
        EXPECT_EQ(visitor->dockingState == DockingState::Undocking, c.leaves);
        // The crew list holds ids only, so it is emptied along with the entity; otherwise the next
        // case would still list this crew member.
        world->CrewIds.clear();
        world->RemoveEntity(crew, true);
        world->FlushRemovals();
    }
    EXPECT_EQ(Count(Events(), "undock"), 1);
    EXPECT_EQ(simulator->GetEncounterSimulator().endedEncounters, 1);
    EXPECT_FLOAT_EQ(visitor->dockingTimeLeft, 2.0f);
}

TEST_F(DockingTest, OnlyAShipThatMayGoLeavesByItself)
{
    visitor->dockingState = DockingState::Docked;
    // Passing true asks for ships whose undock flag is set; with no flag set, nothing leaves.
    EXPECT_FALSE(Tiles().Undock(true));
    // The player's own ship never leaves.
    player->undock = true;
    EXPECT_FALSE(Tiles().Undock(true));
    visitor->undock = true;
    EXPECT_TRUE(Tiles().Undock(true));
    // The visitor is already on its way, and the player's ship stays although its flag is still
    // set.
    EXPECT_FALSE(Tiles().Undock(true));
}

TEST_F(DockingTest, ALeavingShipClosesTheDockingDoorsFirstAndGoesOnceOutOfView)
{
    struct Case
    {
        const char* name;
        bool door;
        // Frames it stays at the dock.
        int waited;
    };
    // With a door the ship waits 45 frames, 1.5 s at 30 frames a second, while the door closes.
    // Without one it moves in the first step.
    const Case cases[] = {{"with an open docking door", true, 45}, {"without docking doors", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->DockingPause = 0.0f;
        visitor->dockingState = DockingState::Docked;
        visitor->currentPosition = visitor->dockedPosition = kDocked;
        visitor->startPosition = kAway;
        world->ViewRect = {0.0f, 0.0f, 1920.0f, 1080.0f};
        Door* door = c.door ? &AddDockingDoor(true) : nullptr;
        ASSERT_TRUE(Tiles().Undock(false));
        int frames = 0;
        // Counts the steps that leave the ship at the dock. The limit of 100 ends the loop if it
        // stays put, and the check on the wait then fails.
        while (frames < 100) {
            Step();
            if (visitor->currentPosition != kDocked)
                break;
            ++frames;
        }
        EXPECT_NEAR(frames, c.waited, 1);
        if (door) {
            EXPECT_FALSE(door->Activation.Active);
            EXPECT_FALSE(door->Activation.Enabled);
        }
        // Starts at the dock and speeds away, past where it came from; removed once far out of view.
        float lastX = visitor->currentPosition.x;
        // Each step has to be longer than the one before, which tests for acceleration and not
        // just movement.
        float lastStep = 0.0f;
        while (visitor->RemovalState == 0 && frames < 400) {
            Step();
            ++frames;
            EXPECT_GT(visitor->currentPosition.x - lastX, lastStep);
            lastStep = visitor->currentPosition.x - lastX;
            lastX = visitor->currentPosition.x;
        }
        // The loop also ends at 400 frames, so this tells a real removal from running out of
        // steps.
        ASSERT_NE(visitor->RemovalState, 0);
        EXPECT_LE(visitor->dockingTimeLeft, 0.0f);
        EXPECT_GT(visitor->currentPosition.x - 1000.0f, 1920.0f);
        if (door)
            world->RemoveEntity(*door, true);
        // The departed visitor goes too, leaving the member pointer stale; the second case
        // therefore gets a new ship. It also needs the door gone, as it expects no wait.
        world->FlushRemovals();
        if (c.door)
            visitor = &AddShip(kHullShip, {14, 0});
    }
}

TEST_F(DockingTest, TravelSpeedGathersBetweenEncountersUpToTheTopSpeed)
{
    ASSERT_GT(Tiles().GetShipSpeed(), 0.0f);
    const float perFrame = Tiles().GetShipAcceleration() * kFrame;
    Step();
    EXPECT_FLOAT_EQ(session->travelSpeed, perFrame);
    for (int i = 0; i < 10000 && session->travelSpeed < Tiles().GetShipSpeed(); ++i)
        Step();
    // One step beyond the top speed shows that the speed is capped, which is why the comparison
    // can be exact.
    Step();
    EXPECT_EQ(session->travelSpeed, Tiles().GetShipSpeed());
}

} // namespace
} // namespace vek
