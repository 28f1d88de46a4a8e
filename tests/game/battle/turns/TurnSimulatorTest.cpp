#include "game/battle/turns/TurnSimulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceSelfDestruct.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"

#include "../../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

class TurnSimulatorTest : public test::HeadlessBattle
{
protected:
    TurnSimulator& Turns() const { return simulator->GetTurnSimulator(); }
    // Frames until the round after `rounds` begins; the crew guard, and every sequence queued is noted.
    void RunRounds(int32_t rounds)
    {
        // RunRounds(1) returns once RoundNumber is 2. The cap of 3000 frames ends a stalled battle
        // without reporting anything, so the caller's expectations have to notice it.
        for (int frame = 0; frame < 3000 && world->RoundNumber <= rounds; ++frame) {
            // Noting on both sides of the step matters: this call catches what was queued since
            // the last step before the step can consume it, the second one what the step itself
            // leaves waiting.
            Note();
            Step();
            Note();
            Actor* current = Current();
            if (current && current->Faction.view() == world->PlayerFaction && current->ActionState != 2 &&
                current->GetCurrentActionName() != "guard")
                Actions().SelectActionByName(*current, "guard");
        }
    }
    void Note()
    {
        for (const SequencePtr& sequence : world->Sequences) {
            // The address identifies a sequence, so one that waits for many frames is listed once,
            // at its first sighting.
            if (!m_seen.insert(sequence.get()).second)
                continue;
            m_kept.push_back(sequence); // so that no later sequence takes its address
            std::string entry = sequence->GetTypeName();
            // A turn adds its kind ("turn 1") and a labelled sequence its label ("wait next
            // round"), which is the form the expected lists use.
            if (const auto* turn = dynamic_cast<const SequenceTurn*>(sequence.get()))
                entry += ' ' + std::to_string(turn->Kind);
            if (!sequence->Label.empty())
                entry += ' ' + sequence->Label;
            queued.push_back(entry);
        }
    }

    std::vector<std::string> queued;

private:
    std::set<const Sequence*> m_seen;
    std::vector<SequencePtr> m_kept;
};

// The events that run at once are gone by the end of the frame; what stays queued between frames is each
// wait and the event it holds back.
TEST_F(TurnSimulatorTest, TheRoundsAndTheFactionsTurnsWaitBehindTheirWaits)
{
    SpawnSides();
    DisarmEnemies();
    StartCombat();
    RunRounds(1);
    // The enemies in sight at the start make one intro, which plays before the first round's wait.
    const std::vector<std::string> round = {
        "turn 0", "enemyIntro enemy", "wait next round", "turn 1", "wait next faction",
        "turn 2", "wait next round",  "turn 1", // the last faction's turn ends without a wait
    };
    EXPECT_EQ(queued, round);
}

TEST_F(TurnSimulatorTest, AFactionWithNothingLeftIsPassedOverAtOnce)
{
    SpawnSides();
    for (const uint32_t id : enemyIds)
        world->Registry.FindActor(id)->NeverActivate = true;
    StartCombat();
    RunRounds(2);
    EXPECT_EQ(world->RoundNumber, 3);
    // Being passed over does not take the pirates out of the order: they are still listed after
    // two rounds without a turn.
    EXPECT_EQ(world->TurnFactions, (std::vector<std::string>{"crew", "pirates"}));
}

TEST_F(TurnSimulatorTest, EveryRoundThatStartsCountsInTheCampaignOnTopOfEarlierBattles)
{
    SpawnSides();
    world->GetSession().GetPersistent().RoundsPlayed = 5;
    StartCombat();
    RunRounds(2);
    EXPECT_EQ(world->GetSession().GetPersistent().RoundsPlayed, 5 + world->RoundNumber);
}

TEST_F(TurnSimulatorTest, AnActorJoiningMidBattleWaitsForItsFactionsTurn)
{
    // A fatal assertion inside the helper returns from the helper alone; this wrapper stops the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(BeginFirstTurn());
    const std::vector<uint32_t> crewTurn = world->TurnActorIds;
    Actor& pirate = SpawnAt("pirate_grunt", {6, 2});
    pirate.Active = true;
    Turns().JoinTurn(pirate.Id);
    EXPECT_EQ(world->TurnActorIds, crewTurn) << "its faction's turn is still to come";
    EXPECT_EQ(pirate.ActionsLeft, pirate.ActorDef->actionsPerTurn);

    Actor& crew = SpawnAt("crew_gunner", {3, 2});
    Turns().JoinTurn(crew.Id);
    EXPECT_EQ(world->TurnActorIds.back(), crew.Id) << "the current faction takes it in";

    // An active actor whose faction is not in the order yet puts that faction at its end.
    Actor& stranger = SpawnAt("pirate_grunt", {7, 2});
    stranger.Faction = const_string_ref("wardens");
    stranger.Active = true;
    Turns().JoinTurn(stranger.Id);
    EXPECT_EQ(world->TurnFactions.back(), "wardens");
    // Counted after "wardens" has joined, so that "drones" would show up as one entry more.
    const size_t factions = world->TurnFactions.size();
    Actor& asleep = SpawnAt("pirate_grunt", {8, 2});
    asleep.Faction = const_string_ref("drones");
    asleep.Active = false;
    Turns().JoinTurn(asleep.Id);
    EXPECT_EQ(world->TurnFactions.size(), factions);
}

// Every actor of the turn list is done at once and the factions still to come this round are passed over:
// the next actor change starts a new round with the player's faction.
TEST_F(TurnSimulatorTest, RefreshedTurnActorsAreDoneAndTheRoundEndsWithTheirTurn)
{
    ASSERT_NO_FATAL_FAILURE(BeginFirstTurn());
    ASSERT_EQ(world->RoundNumber, 1);
    const std::vector<uint32_t> crewTurn = world->TurnActorIds;
    Turns().RefreshTurnActors();
    for (const uint32_t id : crewTurn)
        EXPECT_TRUE(TurnSimulator::IsActorDone(*world->Registry.FindActor(id)));
    EXPECT_EQ(world->CurrentFactionIndex, int32_t(world->TurnFactions.size()));
    std::vector<std::string> factions;
    for (int frame = 0; frame < 600 && world->RoundNumber == 1; ++frame) {
        Step();
        if (const Actor* current = Current())
            if (factions.empty() || factions.back() != current->Faction.view())
                factions.push_back(current->Faction.str());
    }
    EXPECT_EQ(world->RoundNumber, 2);
    EXPECT_EQ(factions, std::vector<std::string>(1, "crew")) << "the pirates' turn of round 1 is passed over";
}

// The tiles that block a path as an enemy's are those of the sides whose turn it is not.
TEST_F(TurnSimulatorTest, EnemyTilesAreMarkedAnewForEachFactionsTurn)
{
    SpawnSides();
    world->Registry.Actors.ForEach([](Actor& actor) {
        auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
        definition->blocksPath = true;
        actor.ActorDef = definition;
        actor.Definition = definition;
    });
    StartCombat();
    for (int frame = 0; frame < 300 && !Current(); ++frame)
        Step();
    ASSERT_NE(Current(), nullptr);
    const auto marked = [this](uint32_t id) {
        const GraphNode* node =
            simulator->GetTileMapSimulator().GetNodeOfEntity(*world->Registry.FindActor(id));
        return node && (node->blockingFlags & kPathBlockEnemy) != 0;
    };
    for (const uint32_t id : world->Party)
        EXPECT_FALSE(marked(id)) << "the crew's turn";
    for (const uint32_t id : enemyIds)
        EXPECT_TRUE(marked(id)) << "the crew's turn";
    DisarmEnemies();
    for (int frame = 0; frame < 600 && !(Current() && Current()->Faction.view() == "pirates"); ++frame) {
        for (const uint32_t id : world->Party)
            if (Actor* crew = world->Registry.FindActor(id))
                simulator->GetActorSimulator().FinishActorTurn(*crew);
        Step();
    }
    ASSERT_TRUE(Current() && Current()->Faction.view() == "pirates");
    for (const uint32_t id : world->Party)
        EXPECT_TRUE(marked(id)) << "the pirates' turn";
    for (const uint32_t id : enemyIds)
        EXPECT_FALSE(marked(id)) << "the pirates' turn";
}

TEST_F(TurnSimulatorTest, TheTimerStageCountsThePlayersTurnEndsOnlyWhileTheAlarmIsActive)
{
    struct Case
    {
        const char* name;
        bool alarmActive;
        std::vector<int32_t> waves; // tiers, in order
        int32_t stage;              // after three rounds
    };
    const std::vector<Case> cases = {
        {"active", true, {1, 1, 1, 2}, 3},
        {"not active", false, {1, 1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The sample raid's tiers under the boarding's alarm: a wave, a timer of 3 rounds, a bigger wave.
        auto encounter =
            std::make_shared<EncounterDefinition>(*EncounterDefinition::GetTable().Find("pirate_raid"));
        ASSERT_TRUE(encounter->HasReinforcementTier(1) && encounter->HasReinforcementTier(2));
        encounter->alarmActions = {{AlarmAction::kReinforcements, "first_wave", 1},
                                   {AlarmAction::kTimer, "", 3},
                                   {AlarmAction::kReinforcements, "", 2}};
        world->CurrentEncounter = encounter;
        Turns().ResetAlarm();
        world->AlarmStep = 0;
        world->AlarmActivated = c.alarmActive;
        SpawnSides();
        // The enemies' shots land: the crew has to live through the three rounds.
        for (const uint32_t id : world->Party)
            world->Registry.FindActor(id)->HitPoints = 1000;
        StartCombat();
        RunRounds(3);
        EXPECT_EQ(simulator->GetGameObjectSimulator().reinforcementWaves, c.waves);
        EXPECT_EQ(world->AlarmStep, c.stage);
        // Nothing was spent, so the next wave comes the next round.
        EXPECT_EQ(world->ReinforcementRounds, 1);
    }
}

TEST_F(TurnSimulatorTest, TheSelfDestructOutsideCombatFinishesWithoutEffects)
{
    simulator->GetSequenceSimulator().QueueSelfDestruct();
    Step();
    EXPECT_TRUE(world->Sequences.empty());
    EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeNone);
    EXPECT_EQ(world->CameraState.Shake.Duration, 0.0f);
}

TEST_F(TurnSimulatorTest, TheSelfDestructInCombatEndsTheMissionAsADefeat)
{
    SpawnSides();
    StartCombat();
    SequenceSelfDestruct& blast = simulator->GetSequenceSimulator().QueueSelfDestruct();
    // Moves the self-destruct from the back of the queue to the front, ahead of what the start of
    // combat queued. Only the pointer moves, so `blast` still refers to the same sequence.
    world->Sequences.insert(world->Sequences.begin(), world->Sequences.back());
    world->Sequences.pop_back();
    Step();
    EXPECT_EQ(blast.Stage, 1);
    EXPECT_FLOAT_EQ(world->CameraState.Shake.Amplitude, 10.0f);
    // Stops at the first frame that shows stage 2, or after 40 frames, when the next check fails.
    for (int frame = 0; frame < 40 && blast.Stage < 2; ++frame)
        Step();
    EXPECT_EQ(blast.Stage, 2);
    EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeDefeat);
    EXPECT_FLOAT_EQ(world->CameraState.Shake.Duration, 4.0f);
}

} // namespace
} // namespace vek
