/*
 * Plays battles frame by frame and checks who gets a turn, in which round and after how long a
 * wait. The fixture listens for save requests, while RunRounds steps the simulator, gives the crew
 * their orders and appends each new turn to the log that the tests compare. A test places both
 * sides first, changes the actors if it needs to, starts combat and only then steps. The gathered
 * lists belong to the fixture and only grow, so a test that plays twice has to empty them in
 * between.
 */
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceEnemyIntro.h"
#include "game/session/game/GameEvents.h"

#include "../../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace vek {
namespace {

// One actor made current: the round, its faction and its place among the actors.
struct TurnEntry
{
    int32_t round;
    std::string faction;
    uint32_t actorId;
    // Comparing two whole logs with EXPECT_EQ relies on this. The tuples hold references, so no
    // faction string is copied.
    bool operator==(const TurnEntry& other) const
    {
        return std::tie(round, faction, actorId) == std::tie(other.round, other.faction, other.actorId);
    }
    // GoogleTest finds this through the argument's type and uses it when a comparison fails, so a
    // turn reads as (2, crew, 7).
    friend void PrintTo(const TurnEntry& entry, std::ostream* out)
    {
        *out << '(' << entry.round << ", " << entry.faction << ", " << entry.actorId << ')';
    }
};

class HeadlessBattleTest : public test::HeadlessBattle
{
protected:
    // 30 * 60 = 1800 frames; a battle that stalls ends the loop instead of hanging the test.
    static constexpr int kFrameCap = 30 * 60;

    void SetUp() override
    {
        HeadlessBattle::SetUp();
        // The round is read when the request arrives, so saveRounds[i] is the round in which
        // saveLevels[i] was asked for.
        m_saves = SaveRequestedEvent.Connect([this](SaveGameFrequency level) {
            saveLevels.push_back(level);
            saveRounds.push_back(world->RoundNumber);
        });
    }

    // Runs until the round after `rounds` begins (or the frame cap); the crew guard when made current.
    void RunRounds(int32_t rounds)
    {
        // The last turn logged, as actor and round together: an actor that ends one round and
        // opens the next has to be logged twice. Both are local, so a second call logs the current
        // actor again and counts its frames from 0.
        const Actor* shown = nullptr;
        int32_t shownRound = -1;
        for (int frame = 0; frame < kFrameCap; ++frame) {
            Step();
            // Tested before anything is logged, so no turn of the round after gets into the log.
            if (world->RoundNumber > rounds)
                return;
            Actor* current = Current();
            if (!current || (current == shown && world->RoundNumber == shownRound))
                continue;
            // A new round gave every actor a fresh turn already.
            if (shown && shownRound == world->RoundNumber) {
                // The previous actor can be judged only now that another has taken over: its turn
                // must have ended with nothing left to spend.
                EXPECT_EQ(shown->ActionsLeft, 0);
                EXPECT_EQ(shown->WalkDistanceLeft, 0.0f);
                EXPECT_TRUE(TurnSimulator::IsActorDone(*shown));
            }
            shown = current;
            shownRound = world->RoundNumber;
            log.push_back({world->RoundNumber, current->Faction.str(), current->Id});
            frames.push_back(frame);
            // Checked before the guard order below, which may spend them.
            EXPECT_EQ(current->ActionsLeft, current->ActorDef->actionsPerTurn);
            EXPECT_EQ(current->WalkDistanceLeft, current->ActorDef->walkDistance);
            if (current->Faction.view() == world->PlayerFaction)
                EXPECT_TRUE(Actions().SelectActionByName(*current, "guard"));
        }
    }

    // Filled together: frames[i] is the frame, counted within its RunRounds call, at which log[i]
    // was first seen.
    std::vector<TurnEntry> log;
    std::vector<int> frames;
    std::vector<SaveGameFrequency> saveLevels;
    std::vector<int32_t> saveRounds;

private:
    ConnectionHandle m_saves;
};

TEST_F(HeadlessBattleTest, RoundsRiseWithThePlayersFactionFirstAndOneSaveARound)
{
    SpawnSides();
    // The enemies' shots land: the crew has to live through the three rounds.
    for (const uint32_t id : world->Party)
        world->Registry.FindActor(id)->HitPoints = 1000;
    StartCombat();
    RunRounds(3);
    // The run stops as round 4 begins; reaching the frame cap first would leave a lower number.
    ASSERT_EQ(world->RoundNumber, 4);
    // The crew in the party's order, the enemies in the world's.
    std::vector<uint32_t> enemies;
    world->Registry.Actors.ForEach([&](const Actor& actor) {
        if (actor.Faction.view() == "pirates")
            enemies.push_back(actor.Id);
    });
    std::vector<TurnEntry> expected;
    for (int32_t round = 1; round <= 3; ++round) {
        for (const uint32_t id : world->Party)
            expected.push_back({round, "crew", id});
        for (const uint32_t id : enemies)
            expected.push_back({round, "pirates", id});
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(saveLevels, std::vector<SaveGameFrequency>(3, kSaveAfter5s));
    // Round 4 has begun by now, but its save has not been requested yet.
    EXPECT_EQ(saveRounds, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(HeadlessBattleTest, TheEnemiesWakeWhenSeenAndTheirIntroPlaysBeforeTheFirstEnemyTurn)
{
    SpawnSides();
    StartCombat();
    std::vector<uint32_t> introIds;
    bool introPlayed = false;
    int firstEnemyTurn = -1;
    for (int frame = 0; frame < kFrameCap && firstEnemyTurn < 0; ++frame) {
        Step();
        // The intro leaves the queue once it is over, so its actors are copied on each frame it is
        // still there.
        for (const SequencePtr& sequence : world->Sequences)
            if (const auto* intro = dynamic_cast<const SequenceEnemyIntro*>(sequence.get()))
                introIds = intro->ActorIds;
        const Sequence* head = world->FirstUnfinishedSequence();
        // Stays true once the intro has been at the head, even after it is gone.
        introPlayed = introPlayed || (head && head->GetTypeName() == "enemyIntro");
        Actor* current = Current();
        if (!current)
            continue;
        if (current->Faction.view() != world->PlayerFaction)
            firstEnemyTurn = frame;
        else if (current->ActionState != Actor::kActionPerforming &&
                 current->GetCurrentActionName() != "guard")
            Actions().SelectActionByName(*current, "guard");
    }
    ASSERT_GE(firstEnemyTurn, 0);
    for (const uint32_t id : enemyIds) {
        const Actor& enemy = *world->Registry.FindActor(id);
        EXPECT_TRUE(enemy.Active);
        EXPECT_TRUE(enemy.IntroRegistered);
    }
    // Side by side, the two make one visit, which is over by their first turn.
    EXPECT_TRUE(introPlayed);
    // Only who takes part matters, not the order, so both lists are sorted before they are
    // compared.
    std::sort(introIds.begin(), introIds.end());
    std::vector<uint32_t> enemies = enemyIds;
    std::sort(enemies.begin(), enemies.end());
    EXPECT_EQ(introIds, enemies);
    for (const SequencePtr& sequence : world->Sequences)
        EXPECT_NE(sequence->GetTypeName(), "enemyIntro");
    EXPECT_TRUE(world->ActorsAlerted);
}

TEST_F(HeadlessBattleTest, EachRoundStartsAfterItsWait)
{
    SpawnSides();
    DisarmEnemies();
    StartCombat();
    RunRounds(2);
    // Two rounds of four actors; the indices below need all eight entries.
    ASSERT_EQ(log.size(), 8u);
    // The round's wait of 0.5 s comes before its first actor; the actors of a faction follow at once.
    const int roundWait = int(0.5f / kDt);
    // About 15 frames at 30 steps a second. Entries 0 to 3 are round 1, so frames[4] - frames[3]
    // spans the change to round 2.
    EXPECT_GE(frames[0], roundWait);
    EXPECT_GE(frames[4] - frames[3], roundWait);
    EXPECT_LT(frames[1] - frames[0], roundWait);
}

TEST_F(HeadlessBattleTest, AWaitAtTheHeadHoldsTheTurn)
{
    SpawnSides();
    StartCombat();
    Actor* first = nullptr;
    for (int frame = 0; frame < kFrameCap && !first; ++frame) {
        Step();
        first = Current();
    }
    ASSERT_NE(first, nullptr);
    simulator->GetSequenceSimulator().QueueWait(0, "hold", 1.0f);
    Actions().SelectActionByName(*first, "guard");
    int held = 0;
    // Counts the steps for which the actor stays current although it already has its order to
    // guard.
    while (Current() == first && held < kFrameCap) {
        Step();
        ++held;
    }
    EXPECT_GE(held, int(1.0f / kDt));
    EXPECT_TRUE(TurnSimulator::IsActorDone(*first));
}

TEST_F(HeadlessBattleTest, TheSameSeedsGiveTheSameLog)
{
    SpawnSides();
    StartCombat();
    RunRounds(2);
    const std::vector<TurnEntry> first = log;
    const std::vector<int> firstFrames = frames;
    // The same fixture object is set up again, so its lists survive TearDown; without the
    // clearing, the second run would be appended to the first.
    TearDown();
    log.clear();
    frames.clear();
    enemyIds.clear();
    SetUp();
    SpawnSides();
    StartCombat();
    RunRounds(2);
    EXPECT_EQ(log, first);
    // Equal logs could still hide a shift in timing, so the frames have to match as well.
    EXPECT_EQ(frames, firstFrames);
}

} // namespace
} // namespace vek
