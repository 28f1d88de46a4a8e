// The per-frame rules of game objects: round timers and removal, fades, hit-point triggers and pop-up cover.
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/flow/EscalationSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/session/game/GameSession.h"

#include "HitFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek::test {
namespace {

// Half of a 120 by 60 tile in each direction, offset by half its own size so that it centres on
// the object. A box placed at a tile's middle therefore stays clear of the neighbouring tiles.
constexpr fpRect kHalfTileBox{-30.0f, -15.0f, 60.0f, 30.0f};

class ObjectRulesTest : public HitFixture
{
protected:
    GameObject& Crate(iVector2 tile)
    {
        GameObject& crate = *Entities().SpawnGameObject("cargo_crate", Middle(tile), true);
        simulator->GetPhysicsSimulator().SetCollisionBox(crate, kHalfTileBox);
        return crate;
    }
    Actor& Standing(iVector2 tile)
    {
        Actor& actor = SpawnAt("crew_gunner", tile);
        simulator->GetPhysicsSimulator().SetCollisionBox(actor, kHalfTileBox);
        return actor;
    }
    // Looks the object up by id because a reference may no longer be valid once the object has
    // been removed. An object still in the registry but already marked for removal counts as gone
    // too.
    bool Gone(uint32_t id) const
    {
        const GameObject* object = world->Registry.GameObjects.Find(id);
        return !object || object->RemovalState != 0;
    }
    size_t SoundsNamed(std::string_view cue) const
    {
        size_t count = 0;
        for (const auto& request : session->soundRequests)
            count += request.cue.view() == cue ? 1u : 0u;
        return count;
    }
    // The list of run actions builds up over the whole test, so each expectation has to repeat the
    // numbers that fired earlier.
    std::vector<int32_t> FiredTriggerNumbers() const
    {
        std::vector<int32_t> numbers;
        for (const EventDefinition& action : simulator->GetEscalationSimulator().ranActions)
            numbers.push_back(action.number);
        return numbers;
    }
};

// With two rounds to live, the crate survives the frame after the first tick and goes in the frame
// after the second. The other crate keeps the default of -1 and is still there after seven ticks
// in all, so a negative count never runs out here.
TEST_F(ObjectRulesTest, AnObjectGoesInTheFrameAfterItsLastRoundAndTheDefaultLivesOn)
{
    GameObject& timed = Crate({2, 2});
    timed.TurnsAlive = 2;
    const uint32_t timedId = timed.Id;
    const uint32_t lastingId = Crate({5, 2}).Id;
    ASSERT_EQ(world->Registry.GameObjects.Find(lastingId)->TurnsAlive, -1);

    Objects().TickRoundTimers();
    Frame();
    EXPECT_FALSE(Gone(timedId));
    Objects().TickRoundTimers();
    Frame();
    EXPECT_TRUE(Gone(timedId));
    for (int round = 0; round < 5; ++round) {
        Objects().TickRoundTimers();
        Frame();
    }
    EXPECT_FALSE(Gone(lastingId));
}

TEST_F(ObjectRulesTest, AStartedRemovalCountdownHoldsTheObjectUntilItEnds)
{
    // No rounds are left, which alone would take the crate away, but the countdown of 0.8 s is
    // still running. After the first 0.5 s there are 0.3 s to go; the second frame passes the end
    // and the crate leaves.
    GameObject& crate = Crate({2, 2});
    crate.TurnsAlive = 0;
    crate.FadeCountdown.Reset(0.8f);
    crate.FadeCountdown.Start();
    const uint32_t id = crate.Id;
    Frame(0.5f);
    EXPECT_FALSE(Gone(id));
    Frame(0.5f);
    EXPECT_TRUE(Gone(id));
}

TEST_F(ObjectRulesTest, OutsideCombatARunningCountdownTakesAwayEvenAnObjectWithRoundsLeft)
{
    GameObject& crate = Crate({2, 2});
    crate.TurnsAlive = 4;
    // The 0.05 s are over within the first frame of 0.1 s, so during combat it is the four
    // remaining rounds that keep the crate. Once the state is Roaming, the ended countdown is
    // enough.
    crate.FadeCountdown.Reset(0.05f);
    crate.FadeCountdown.Start();
    const uint32_t id = crate.Id;
    session->SetGameState(GameState::Combat);
    Frame(0.1f);
    EXPECT_FALSE(Gone(id));
    session->SetGameState(GameState::Roaming);
    Frame(0.1f);
    EXPECT_TRUE(Gone(id));
}

TEST_F(ObjectRulesTest, TheFadeFollowsItsFlagAtTheDefinitionsPace)
{
    struct Case
    {
        float fadeoutTime;
        float expected;
    };
    // Fade grows by the frame time divided by fadeoutTime: 0.25 / 0.5 gives 0.5 and 0.25 / 2 gives
    // 0.125. A time of zero or less counts as one second, which gives 0.25 and avoids dividing by
    // zero.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{2.0f, 0.125f}, Case{0.0f, 0.25f}, Case{-1.0f, 0.25f}}) {
        GameObject& crate = Crate({2, 2});
        Redefine(crate, [&c](GameObjectDefinition& d) { d.fadeoutTime = c.fadeoutTime; });
        crate.FadingOut = true;
        Frame(0.25f);
        EXPECT_FLOAT_EQ(crate.Fade, c.expected) << c.fadeoutTime;
        crate.FadingOut = false;
        Frame(0.1f);
        // The way back ignores fadeoutTime and runs at one unit per second: 0.5 falls to 0.4 and
        // 0.125 to 0.025, each over the same 0.1 s.
        EXPECT_NEAR(crate.Fade, std::max(0.0f, c.expected - 0.1f), 1e-6f) << c.fadeoutTime;
        // The next case puts its crate on the same tile, so this one is flushed out first.
        Entities().RemoveEntity(crate, true);
        Entities().FlushPendingRemovals();
    }
}

TEST_F(ObjectRulesTest, HitPointTriggersFireOnceEachInOrderAcrossFrames)
{
    GameObject& crate = Crate({2, 2});
    Redefine(crate, [](GameObjectDefinition& d) {
        d.hitPoints = 10;
        d.hitpointTriggers.clear();
        // The thresholds are shares of the 10 hit points, listed from high to low, which is also
        // the order in which they are expected to fire.
        for (const auto& [health, number] : {std::pair{0.75f, 1}, {0.5f, 2}, {0.25f, 3}}) {
            EventDefinition event;
            event.number = number;
            d.hitpointTriggers.push_back({{event}, health});
        }
    });
    crate.HitPoints = 10;
    Frame();
    EXPECT_TRUE(FiredTriggerNumbers().empty());
    // 6 of 10 is 0.6, below 0.75 but above 0.5, so just the first trigger is due.
    crate.HitPoints = 6;
    Frame();
    EXPECT_EQ(FiredTriggerNumbers(), (std::vector<int32_t>{1}));
    // 2 of 10 is 0.2, which passes the two remaining thresholds at once. Both must wait for the
    // queued step and then still fire in order.
    crate.HitPoints = 2;
    // Not while a presentation step plays.
    simulator->GetSequenceSimulator().QueueWait(0, "hold", 1.0f);
    Frame(0.5f);
    EXPECT_EQ(FiredTriggerNumbers(), (std::vector<int32_t>{1}));
    // Brings the wait to 1.1 s, past its 1 s. The plain frame after it gives the held triggers
    // time to run, and the test leaves open which of the two frames fires which trigger.
    Frame(0.6f);
    Frame();
    EXPECT_EQ(FiredTriggerNumbers(), (std::vector<int32_t>{1, 2, 3}));
    Frame();
    EXPECT_EQ(crate.FiredTriggers, 3);
    EXPECT_EQ(FiredTriggerNumbers().size(), 3u);
}

TEST_F(ObjectRulesTest, APopUpCoverLowersForWhoeverStandsOnItOrHeadsForItAndRisesForWhoUsesIt)
{
    struct Case
    {
        const char* name;
        bool actor;
        iVector2 from;
        iVector2 to;
        int32_t state;
    };
    const iVector2 coverTile{4, 2};
    // Each cover starts in state 2. Without an actor it stays there; someone on its tile or
    // walking to it gives 3, someone heading for the tile beside it gives 1, and someone already
    // standing there gives 0.
    const Case cases[] = {
        {"none", false, {}, {}, 2},
        {"on its tile", true, coverTile, coverTile, 3},
        {"walking to its tile", true, {1, 2}, coverTile, 3},
        {"heading for a node it covers", true, {1, 2}, {3, 2}, 1},
        {"standing where it covers", true, {3, 2}, {3, 2}, 0},
    };
    for (const Case& c : cases) {
        GameObject& cover = Crate(coverTile);
        Redefine(cover, [](GameObjectDefinition& d) { d.specialType = kSpecialTypeCoverPopup; });
        cover.OccupancyState = 2;
        Actor* actor = c.actor ? &Standing(c.from) : nullptr;
        // Only a walker needs a path. It is written straight into the actor's WalkPath, and the
        // assertion makes sure that a failed search can't pass for an actor standing still.
        if (actor && c.to != c.from) {
            simulator->GetActorSimulator().GetMovementSimulator().FindPathTo(*actor, c.to, 0,
                                                                             actor->WalkPath);
            ASSERT_TRUE(actor->HasWalkSteps()) << c.name;
        }
        // Requests pile up in the session, so they are dropped here to let the counts below speak
        // for this case alone.
        session->soundRequests.clear();
        // Runs just the object rules with no time passing, so a walker is still at its starting
        // tile with its whole path ahead.
        Objects().Update(UpdateInfo{0.0f, 0.0, false});
        EXPECT_EQ(cover.OccupancyState, c.state) << c.name;
        EXPECT_EQ(SoundsNamed("cover_popup_activated"), c.state == 0 ? 1u : 0u) << c.name;
        EXPECT_EQ(SoundsNamed("cover_popup_deactivated"), 0u) << c.name;
        if (c.state == 0) {
            // Tile {7, 2} is three tiles from the cover, so nobody uses it any more. The actor is
            // snapped after its body moves, and the next update must bring the cover back to 2
            // with a single deactivation sound.
            actor->Body.SetPosition(Middle({7, 2}));
            simulator->GetActorSimulator().GetMovementSimulator().SnapActor(*actor);
            Objects().Update(UpdateInfo{0.0f, 0.0, false});
            EXPECT_EQ(cover.OccupancyState, 2);
            EXPECT_EQ(SoundsNamed("cover_popup_deactivated"), 1u);
        }
        // An actor or cover left behind would take part in the next case, which uses the same
        // tile.
        Entities().RemoveEntity(cover, true);
        if (actor)
            Entities().RemoveEntity(*actor, true);
        Entities().FlushPendingRemovals();
    }
}

} // namespace
} // namespace vek::test
