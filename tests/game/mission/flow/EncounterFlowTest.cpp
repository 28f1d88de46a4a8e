/*
 * Takes missions from the trigger that asks for them to their end: loading, docking, objectives,
 * evacuation, victory, defeat and leaving early. A trigger set on the session is taken up by the
 * following frames, which leave the present encounter, then generate and dock the new ship, and
 * EncounterState tells how far that has come. Objectives count removed entities, rounds and zone
 * turns; the last one done leads to the mission's completion. Several tests rebuild the fixture
 * for each case, so no pointer into the world may be carried from one case to the next.
 */
#include "engine/foundation/math/Random.h"
#include "game/battle/ships/ZoneSimulator.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/campaign/MissionObjectiveType.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/flow/EvacSimulator.h"
#include "game/mission/flow/MissionCompleteSimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameEvents.h"
#include "game/session/game/GameSession.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/ScopedRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek {
namespace {

// The flow over a battle without work queues, where the ship's generation runs at once.
class EncounterFlowTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        // The crew needs its ship before any encounter arrives, and EncounterShip tells the other
        // ship apart by this one's id.
        simulator->GetOrCreatePlayerShip(0.0f);
        // Connected last, so saves asked for earlier in the set-up are not recorded.
        m_saves = SaveRequestedEvent.Connect([this](SaveGameFrequency level) { saves.push_back(level); });
    }
    EncounterSimulator& Encounters() const { return simulator->GetEncounterSimulator(); }
    QuestSimulator& Quests() const { return simulator->GetQuestSimulator(); }
    void Trigger(const std::string& encounter, bool restart = false, bool started = false)
    {
        // Without `started` the next frame only leaves the present encounter, saves and keeps the
        // trigger, and a later one loads. With it the leaving counts as done and the next frame
        // loads at once. The location is the same for every encounter.
        session->pendingTrigger = std::make_shared<EncounterTrigger>(encounter, "wreck_drift");
        session->pendingTrigger->restart = restart;
        session->pendingTrigger->transitionStarted = started;
    }
    // The ship the encounter brought; null when none came.
    TileMap* EncounterShip() const
    {
        // Takes whichever tile map is not the player's, so it is meant for a world with at most
        // one such ship; among several the last one visited would be returned.
        TileMap* found = nullptr;
        world->Registry.TileMaps.ForEach([&](TileMap& map) {
            if (map.Id != world->PlayerShipId)
                found = &map;
        });
        return found;
    }
    std::vector<uint32_t> Enemies() const
    {
        // Collects ids rather than pointers, so each actor is looked up again when it is needed.
        std::vector<uint32_t> ids;
        world->Registry.Actors.ForEach([&](Actor& actor) {
            if (actor.Faction.view() == "pirates")
                ids.push_back(actor.Id);
        });
        return ids;
    }

    std::vector<SaveGameFrequency> saves;

private:
    ConnectionHandle m_saves;
};

TEST_F(EncounterFlowTest, TheTriggerRules)
{
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        // Whether the trigger is still pending after the one frame that each case runs.
        bool kept;
        int32_t state;
        // At least; -1 when other simulators may ask for their own.
        int saveCount;
    };
    // The third and fourth cases are the two halves of a normal start: a new trigger survives its
    // first frame with the state still at none, while a started one is used up in one frame and
    // leaves the ship docking.
    const std::vector<Case> cases = {
        {"unknown_dropped_without_a_save", [this] { Trigger("no_such_encounter"); }, false,
         EncounterSimulator::kStateNone, 0},
        {"a_saved_unknown_started_one_too", [this] { Trigger("no_such_encounter", false, true); }, false,
         EncounterSimulator::kStateNone, 0},
        {"a_new_one_leaves_and_saves_first", [this] { Trigger("scout_wreck"); }, true,
         EncounterSimulator::kStateNone, 1},
        {"a_started_one_loads", [this] { Trigger("scout_wreck", false, true); }, false,
         EncounterSimulator::kStateDocking, 1},
        {"the_current_one_without_restart_is_dropped",
         [this] {
             // Set by hand, without loading a ship. This and the next case then differ only in the
             // restart flag: without it the trigger is dropped, with it the same encounter loads
             // again.
             world->CurrentEncounter = EncounterDefinition::GetTable().Find("scout_wreck");
             Trigger("scout_wreck", false, true);
         },
         false, EncounterSimulator::kStateNone, -1},
        {"the_current_one_with_restart_loads_again",
         [this] {
             world->CurrentEncounter = EncounterDefinition::GetTable().Find("scout_wreck");
             Trigger("scout_wreck", true, true);
         },
         false, EncounterSimulator::kStateDocking, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        session->EnterSpaceMap();
        c.setUp();
        Frame();
        EXPECT_EQ(session->pendingTrigger != nullptr, c.kept);
        EXPECT_EQ(world->EncounterState, c.state);
        if (c.saveCount == 0)
            EXPECT_TRUE(saves.empty());
        else if (c.saveCount > 0)
            EXPECT_GE(int(saves.size()), c.saveCount);
        // Generation runs inside the frame here, so no case may leave a load pending behind it.
        EXPECT_FALSE(Encounters().IsLoading());
    }
}

TEST_F(EncounterFlowTest, ALoadPreparesTheMissionThenDocksTheShipWithItsActorsCounted)
{
    Trigger("scout_wreck");
    session->EnterSpaceMap();
    int started = 0;
    const ConnectionHandle onStart = world->EncounterStarted.Connect([&] { ++started; });
    // The first frame leaves the space map and saves, the second loads the encounter. That is why
    // nothing of the mission is checked until after the second.
    Frame();
    EXPECT_FALSE(session->IsOnSpaceMap());
    Frame();
    ASSERT_NE(world->CurrentEncounter, nullptr);
    EXPECT_EQ(world->EncounterLocation, "wreck_drift");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(session->GetGameState(), GameState::Roaming);
    // At least one save for leaving and one for the loaded mission. The first has to be the
    // immediate kind.
    EXPECT_GE(saves.size(), 2u);
    EXPECT_EQ(saves.front(), kSaveNow);
    TileMap* ship = EncounterShip();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(world->EncounterState, EncounterSimulator::kStateDocking);
    // Every actor the ship brought is counted against the spawn limits.
    for (const uint32_t id : Enemies())
        EXPECT_EQ(world->Spawns.SpawnedByDefinition.count(world->Registry.FindActor(id)->ActorDef->GetName()),
                  1u);
    // Gives the docking up to 600 frames, ten seconds at 60 a second. The limit makes a ship that
    // never docks fail the check below instead of hanging the test.
    for (int i = 0; i < 600 && world->EncounterState == EncounterSimulator::kStateDocking; ++i)
        Frame();
    EXPECT_EQ(world->EncounterState, EncounterSimulator::kStateUnderWay);
    EXPECT_EQ(ship->dockingState, DockingState::Docked);
}

TEST_F(EncounterFlowTest, ABoardingMissionIsFoughtOnceItsShipHasDockedABarIsNot)
{
    struct Case
    {
        const char* encounter;
        GameState docked;
    };
    // Both encounters stay in roaming while their ship docks. They part only afterwards: the wreck
    // turns to combat and the bar does not.
    const Case cases[] = {{"scout_wreck", GameState::Combat}, {"rusty_bar", GameState::Roaming}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encounter);
        TearDown();
        SetUp();
        Trigger(c.encounter, false, true);
        Frame();
        EXPECT_EQ(session->GetGameState(), GameState::Roaming) << "while the ship docks";
        for (int i = 0; i < 600 && world->EncounterState != EncounterSimulator::kStateUnderWay; ++i)
            Frame();
        ASSERT_EQ(world->EncounterState, EncounterSimulator::kStateUnderWay);
        EXPECT_EQ(session->GetGameState(), c.docked);
    }
}

// The wreck's ship docks away from the player's, its exit elsewhere than at the world's origin: the scout
// the kill objective asks for must stand on it whatever the seed.
TEST_F(EncounterFlowTest, TheScoutWreckHoldsTheScoutItsObjectiveAsksForInItsStartRoom)
{
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        // Seeded after the set-up and just before the frame that generates the ship, so random
        // numbers drawn by the set-up have no influence on the layout.
        Random::InitGlobal(seed);
        Trigger("scout_wreck", false, true);
        Frame();
        const TileMap* ship = EncounterShip();
        ASSERT_NE(ship, nullptr);
        ASSERT_FALSE(world->MissionObjectives.empty());
        std::vector<const Actor*> scouts;
        world->Registry.Actors.ForEach([&](Actor& actor) {
            if (actor.ActorDef->GetName().view() == "pirate_scout")
                scouts.push_back(&actor);
        });
        ASSERT_EQ(scouts.size(), 1u);
        // This id is what ties an actor to its objective; without it the scout's removal would not
        // count.
        EXPECT_EQ(scouts[0]->ObjectiveId, int32_t(world->MissionObjectives[0].Id));
        EXPECT_EQ(world->GetTileMapIdAtEntity(*scouts[0]), ship->Id);
        // A forced spawn of the start room, one tile in from where the crew boards.
        const iVector2 exit = ship->GetTilePosition() + ship->exitTile;
        EXPECT_EQ(scouts[0]->GetTilePosition(), exit + iVector2(1, 0));
        EXPECT_EQ(ship->GetRoomIndex(scouts[0]->GetTilePosition()), ship->GetRoomIndex(exit));
    }
}

TEST_F(EncounterFlowTest, ANewTriggerLeavesTheCurrentEncounterItsShipsAndCounts)
{
    Trigger("scout_wreck", false, true);
    Frame();
    ASSERT_NE(EncounterShip(), nullptr);
    // Not marked as started, so this frame only leaves the wreck. The raid is not loaded yet,
    // which is why the current encounter is null here and not the raid.
    Trigger("pirate_raid");
    Frame();
    EXPECT_EQ(EncounterShip(), nullptr);
    EXPECT_EQ(world->CurrentEncounter, nullptr);
    EXPECT_TRUE(world->Spawns.SpawnedByDefinition.empty());
    EXPECT_TRUE(world->MissionObjectives.empty());
    EXPECT_NE(world->FindTileMapById(world->PlayerShipId), nullptr);
    // The crew must be on its own ship once the wreck is gone, as anyone left there would have no
    // tile map under them.
    for (const uint32_t id : world->CrewIds)
        EXPECT_EQ(world->GetTileMapIdAtEntity(*world->Registry.FindActor(id)), world->PlayerShipId);
}

TEST_F(EncounterFlowTest, AGenerationThatThrowsShowsAPopupReturnsToTheMapAndSaves)
{
    // Find returns the table's own row, so the change below is seen by everything that reads this
    // encounter until it is undone.
    const std::shared_ptr<EncounterDefinition> scout = EncounterDefinition::GetTable().Find("scout_wreck");
    const const_string_ref hull = scout->generator.hullType;
    scout->generator.hullType = const_string_ref("no_such_hull");
    Trigger("scout_wreck", false, true);
    Frame();
    // Put back straight after the frame and ahead of the checks, so the broken hull does not reach
    // the tests that follow.
    scout->generator.hullType = hull;
    EXPECT_EQ(session->pendingTrigger, nullptr);
    EXPECT_TRUE(session->IsOnSpaceMap());
    EXPECT_TRUE(HasPopup());
    EXPECT_EQ(world->CurrentEncounter, nullptr);
    EXPECT_EQ(world->EncounterState, EncounterSimulator::kStateNone);
    EXPECT_EQ(EncounterShip(), nullptr);
    // Compares the whole list: one immediate save and no other, so the failed load does not save a
    // second time.
    EXPECT_EQ(saves, std::vector<SaveGameFrequency>{kSaveNow});
    EXPECT_FALSE(Encounters().IsLoading());
}

TEST_F(EncounterFlowTest, TheObjectivesCountWhatTheirKindAsksFor)
{
    struct Case
    {
        const char* objective;
        std::function<void(ObjectiveState&)> act;
        int32_t progress;
        // Expected final state. It covers both done and done-and-presented, as the states are
        // compared with >=.
        bool done;
        // The loaded row changed for the case, and what the mission needs before it starts; both optional.
        std::function<void(MissionObjectiveDefinition&)> row = nullptr;
        std::function<void()> arrange = nullptr;
    };
    // Makes the row a zone objective while leaving its count as it is, so "hold_the_line" still
    // needs 5.
    const auto zoneRow = [](MissionObjectiveDefinition& row) {
        row.type = kObjectiveZone;
        row.target = const_string_ref("reactor");
    };
    // The zone object at the crew's start, and one crew member that much to the right of it.
    const auto zoneAndParty = [this](float partyOffset) {
        // Captures the offset by value, because the returned function runs long after this call
        // has ended.
        return [this, partyOffset] {
            TileMap& home = *world->FindTileMapById(world->PlayerShipId);
            home.objectiveZones["reactor"] =
                int32_t(Entities().SpawnGameObject("objective_zone", home.playerStart, true)->Id);
            // The party is this one member, so where it stands decides the case: offset 0 is
            // inside the zone and gives the full 5, offset 1200 is outside and gives 0.
            world->Party = {SpawnActor("crew_gunner", home.playerStart + fpVector2(partyOffset, 0.0f)).Id};
        };
    };
    // The objective's zone is up; the player's turn ends.
    const auto endTurnInZone = [this](ObjectiveState&) {
        const TileMap& home = *world->FindTileMapById(world->PlayerShipId);
        // An assertion here leaves only this function; the checks at the end of the loop still
        // run.
        ASSERT_EQ(home.zones.size(), 1u);
        EXPECT_EQ(home.zones[0].type, ZoneType::Type1);
        EXPECT_EQ(home.zones[0].name, "reactor");
        // Set by hand in place of playing a turn to its end; the frame that follows acts on it.
        world->ZoneTurnEnded = true;
        Frame();
    };
    const std::vector<Case> cases = {
        {"clear_the_deck",
         [this](ObjectiveState&) {
             // One pirate and one crew member are reported as removed, but progress is 1: the
             // crew's losses do not count towards clearing the deck.
             Actor& pirate = SpawnActor("pirate_grunt");
             Quests().OnEntityRemoved(pirate.Id);
             if (!world->CrewIds.empty())
                 Quests().OnEntityRemoved(world->CrewIds.front());
         },
         1, false},
        {"clear_the_deck",
         [this](ObjectiveState&) {
             // The third removal reaches the target, where the single one above left the objective
             // open.
             for (int i = 0; i < 3; ++i)
                 Quests().OnEntityRemoved(SpawnActor("pirate_grunt").Id);
         },
         3, true},
        {"grab_the_gold",
         [this](ObjectiveState& state) {
             Actor& other = SpawnActor("pirate_grunt");
             Quests().OnEntityRemoved(other.Id);
             Actor& target = SpawnActor("pirate_grunt");
             // Both actors are of the same kind, and only the one that carries the objective's id
             // counts: the first removal adds nothing, the second gives 1 and completes it.
             target.ObjectiveId = int32_t(state.Id);
             Quests().OnEntityRemoved(target.Id);
         },
         1, true},
        {"hold_the_line",
         [this](ObjectiveState&) {
             // One round for each frame: four of the five needed, so the objective stays open.
             for (int i = 0; i < 4; ++i) {
                 ++world->RoundNumber;
                 Frame();
             }
         },
         4, false},
        {"hold_the_line",
         [this](ObjectiveState&) {
             // Five rounds pass between two frames and all five count, so progress follows the
             // round number and not the frames.
             world->RoundNumber += 5;
             Frame();
         },
         5, true},
        // Done as it starts: nobody walks anywhere.
        {"hold_the_line", [](ObjectiveState&) {}, 5, true,
         [](MissionObjectiveDefinition& row) { row.type = kObjectiveEvacuateAuto; }},
        {"hold_the_line", endTurnInZone, 5, true, zoneRow, zoneAndParty(0.0f)},
        {"hold_the_line", endTurnInZone, 0, false, zoneRow, zoneAndParty(1200.0f)},
    };
    for (const Case& c : cases) {
        // Objective names repeat in the table, so the index, taken from the address within the
        // vector, tells the cases apart.
        SCOPED_TRACE(std::string(c.objective) + ", case " + std::to_string(&c - cases.data()));
        TearDown();
        SetUp();
        // Lives until the end of the pass, so the changed row holds from before the objective is
        // created until its result is checked. It stays empty for cases that use the row as
        // loaded.
        std::optional<test::ScopedRow<MissionObjectiveDefinition>> row;
        if (c.row)
            row.emplace(c.objective, c.row);
        if (c.arrange)
            c.arrange();
        QuestState& quests = persistent->Quests;
        // The order matters: the row and the arrangement come first, then the objective, then the
        // mission's start, which is what makes the objective active or, for the automatic
        // evacuation, done at once.
        ObjectiveState* state = quests.CreateObjectiveState(world->MissionObjectives, c.objective, 0);
        ASSERT_NE(state, nullptr);
        Quests().StartMission();
        ASSERT_NE(state->State, ObjectiveState::kInactive);
        c.act(*state);
        EXPECT_EQ(state->Progress, c.progress);
        EXPECT_EQ(state->State >= ObjectiveState::kDone, c.done);
    }
}

TEST_F(EncounterFlowTest, ADoneGroupStartsTheNextAndTheLastOneWinsWithoutAnEvacuation)
{
    QuestState& quests = persistent->Quests;
    quests.CreateObjectiveState(world->MissionObjectives, "clear_the_deck", 0);
    // The last argument sets the turn in which objectives start: 0 begins with the mission and 2
    // waits for it. The gap shows that the next group need not follow by exactly one.
    quests.CreateObjectiveState(world->MissionObjectives, "grab_the_gold", 2);
    Quests().StartMission();
    EXPECT_EQ(world->MissionObjectives[1].State, ObjectiveState::kInactive);
    for (int i = 0; i < 3; ++i)
        Quests().OnEntityRemoved(SpawnActor("pirate_grunt").Id);
    EXPECT_EQ(world->MissionObjectives[0].State, ObjectiveState::kDone);
    // Two frames take the first objective from done to presented, and only then is the second one
    // active.
    Frame();
    Frame();
    EXPECT_EQ(world->MissionObjectives[0].State, ObjectiveState::kDonePresented);
    EXPECT_EQ(world->MissionObjectives[1].State, ObjectiveState::kActive);
    // Completed by name. With no evacuation objective behind it, this alone wins the mission
    // within the next frames.
    EXPECT_TRUE(Quests().CompleteObjective("grab_the_gold"));
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_NE(simulator->GetMissionCompleteSimulator().GetPhase(), MissionCompleteSimulator::Phase::kIdle);
}

TEST_F(EncounterFlowTest, TheScoutWreckIsWonOnceTheScoutIsDownAndThePartyAboardAfterTwoSeconds)
{
    Trigger("scout_wreck", false, true);
    Frame();
    // The first objective is the scout, the second is the evacuation that completes when the party
    // has left.
    ASSERT_EQ(world->MissionObjectives.size(), 2u);
    for (int i = 0; i < 600 && world->EncounterState != EncounterSimulator::kStateUnderWay; ++i)
        Frame();
    ASSERT_EQ(world->EncounterState, EncounterSimulator::kStateUnderWay);
    // The scout the wreck brought for the objective.
    uint32_t scout = 0;
    // Found by the objective's id rather than by definition; 0 stays as the sign that no actor
    // matched.
    world->Registry.Actors.ForEach([&](Actor& actor) {
        if (actor.ObjectiveId == int32_t(world->MissionObjectives[0].Id))
            scout = actor.Id;
    });
    ASSERT_NE(scout, 0u);
    // Only reports the removal to the quests, which is what the objective listens for; no fight is
    // needed.
    Quests().OnEntityRemoved(scout);
    EXPECT_GE(world->MissionObjectives[0].State, ObjectiveState::kDone);
    simulator->OnBattleStart();
    // The whole crew makes up the party, and it already stands on its own ship, so the evacuation
    // can begin without anyone walking.
    world->Party = world->CrewIds;
    ASSERT_FALSE(world->Party.empty());
    int frames = 0;
    for (; frames < 600 && !simulator->GetEvacSimulator().IsLeaving(); ++frames)
        Frame();
    ASSERT_TRUE(simulator->GetEvacSimulator().IsLeaving());
    // No evacuation point object is used: the id is 0 and the destination is the player's ship as
    // a whole.
    EXPECT_EQ(simulator->GetEvacSimulator().GetPointId(), 0u);
    EXPECT_EQ(world->EvacTileMapId, world->PlayerShipId);
    // The party stays aboard its own ship; the wreck it leaves behind flies off.
    TileMap* wreck = EncounterShip();
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->dockingState, DockingState::Undocking);
    // The id and the position are copied because the wreck may be removed during the frames below,
    // after which the pointer must not be used. A lookup that finds nothing counts as having flown
    // off.
    const uint32_t wreckId = wreck->Id;
    const float dockedX = wreck->currentPosition.x;
    // Cleared so that the single save expected at the end is the one made for the victory.
    saves.clear();
    int leaving = 0;
    for (; leaving < 600 &&
           simulator->GetMissionCompleteSimulator().GetPhase() == MissionCompleteSimulator::Phase::kIdle;
         ++leaving)
        Frame();
    // Seconds are turned into frames at 60 a second. For two seconds that is 120, and with the
    // tolerance of 3 anything from 117 to 123 passes.
    EXPECT_NEAR(leaving, int(EvacSimulator::kEvacSeconds * 60.0f), 3);
    const TileMap* away = world->FindTileMapById(wreckId);
    EXPECT_TRUE(!away || away->currentPosition.x != dockedX) << "the wreck stayed where it docked";
    EXPECT_EQ(saves, std::vector<SaveGameFrequency>{kSaveNow});
    EXPECT_EQ(world->MissionObjectives[1].State >= ObjectiveState::kDone, true);
}

// A lost mission is Battle I's defeat: the cost leaves the money, the failure is counted, the crew stays
// and the encounter is not done.
TEST_F(EncounterFlowTest, ALostMissionCostsMoneyCountsTheFailureAndKeepsTheCrew)
{
    Trigger("scout_wreck", false, true);
    Frame();
    ASSERT_NE(world->CurrentEncounter, nullptr);
    simulator->OnBattleStart();
    Persistent& campaign = session->GetPersistent();
    campaign.Money = 1000;
    campaign.Difficulty = "Casual"; // keeps a share of the money on a failure
    const int32_t failed = campaign.MissionsFailed;
    // Read once the money and the difficulty are set and before the defeat changes the money. The
    // value is used as the amount taken away: the campaign has to end up at 1000 minus this.
    const int32_t cost = session->GetMoneyKeptOnMissionFail();
    ASSERT_GT(cost, 0);
    // A copy, so that the crew after the defeat can be compared with the crew before it.
    const std::vector<uint32_t> crew = world->CrewIds;
    ASSERT_FALSE(crew.empty());
    // Puts the session straight into the defeat's fade in place of losing a fight. The fade lasts
    // two seconds, and the loop below waits up to 300 frames, five seconds, for the popup.
    session->colourFadeState = GameSession::kColourFadeDefeat;
    session->colourFadeRemaining = session->colourFadeDuration = 2.0f;
    for (int i = 0; i < 300 && !HasPopup(); ++i)
        Frame();
    ASSERT_TRUE(HasPopup());
    EXPECT_EQ(campaign.Money, 1000 - cost);
    EXPECT_EQ(campaign.MissionsFailed, failed + 1);
    EXPECT_EQ(world->CrewIds, crew);
    for (const uint32_t id : crew)
        EXPECT_NE(world->Registry.FindActor(id), nullptr);
    EXPECT_FALSE(campaign.Encounters["scout_wreck"].Completed);
    EXPECT_FALSE(world->MissionCompleteFlag);
}

// Leaving a mission that cannot be restarted through its exit costs what a loss costs, unless the mission
// is complete: a won mission's exit charges nothing.
TEST_F(EncounterFlowTest, TheExitChargesTheMissionFailCostOnlyWhileTheMissionIsNotComplete)
{
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "left early");
        TearDown();
        SetUp();
        Trigger("scout_wreck", false, true);
        Frame();
        ASSERT_NE(world->CurrentEncounter, nullptr);
        // The charge on leaving applies to missions that cannot be restarted, so the test means
        // nothing if the sample ever allows it here.
        ASSERT_FALSE(world->CurrentEncounter->canRestart);
        Persistent& campaign = session->GetPersistent();
        campaign.Money = 1000;
        campaign.Difficulty = "Casual";
        const int32_t cost = session->GetMoneyKeptOnMissionFail();
        ASSERT_GT(cost, 0);
        const auto failed = campaign.MissionsFailed;
        // The only difference between the two passes. It has to be set before the exit is
        // confirmed, as leaving early and leaving after a victory take the same way out.
        world->MissionCompleteFlag = complete;
        world->MissionExitConfirmed.Emit();
        // No frame has run yet, so confirming the exit must start the fade at once. The loop then
        // runs until that fade is over, and the money and the failure count are compared after it.
        ASSERT_EQ(session->colourFadeState, GameSession::kColourFadeLeave);
        for (int i = 0; i < 300 && session->colourFadeState == GameSession::kColourFadeLeave; ++i)
            Frame();
        EXPECT_EQ(campaign.Money, complete ? 1000 : 1000 - cost);
        EXPECT_EQ(campaign.MissionsFailed, complete ? failed : failed + 1);
    }
}

TEST_F(EncounterFlowTest, TheEvacuationPointIsPickedByModeAndAmount)
{
    // Any object with a position will do as a point or as crew, so actors serve for both. The
    // return type is spelled out to get the base pointer that PickPoint's lists hold.
    const auto make = [this](float x) -> const GameObject* {
        Actor& actor = SpawnActor("pirate_grunt", {x, 0.0f});
        return &actor;
    };
    const std::vector<const GameObject*> points = {make(100.0f), make(500.0f), make(1000.0f)};
    const std::vector<const GameObject*> crew = {make(0.0f)};
    struct Case
    {
        const char* name;
        int32_t mode;
        float amount;
        size_t expected;
    };
    // The crew stands at 0, so the points are 100, 500 and 1000 away: amount 1 takes the last, 0
    // the first and 0.45 the middle one. The deepest is measured from the exit at 1200 instead,
    // where the distances are 1100, 700 and 200, so the first point wins.
    const std::vector<Case> cases = {
        {"farthest_amount_1", kPointFarthest, 1.0f, 2},
        {"farthest_amount_0", kPointFarthest, 0.0f, 0},
        {"farthest_amount_half", kPointFarthest, 0.45f, 1},
        {"deepest_from_the_exit", kPointDeepest, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EvacSimulator::PickPoint(points, crew, {1200.0f, 0.0f}, c.mode, c.amount),
                  points[c.expected]);
    }
    // With no points to choose from the result is null, in the random mode too.
    EXPECT_EQ(EvacSimulator::PickPoint({}, crew, {}, kPointRandom, 0.0f), nullptr);
    const GameObject* random = EvacSimulator::PickPoint(points, crew, {}, kPointRandom, 0.0f);
    // The random choice is not predictable, so all that is checked is that it is one of the given
    // points; a null would fail here as well.
    EXPECT_NE(std::find(points.begin(), points.end(), random), points.end());
}

// Those kinds are logged and never run, so no sample mission may rest on one.
TEST_F(EncounterFlowTest, TheSampleHasNoObjectiveOfAKindThatIsNotRun)
{
    const DefinitionTable<MissionObjectiveDefinition>& table = MissionObjectiveDefinition::GetTable();
    // Goes through the whole loaded table, so a row added later with one of these kinds fails here
    // under its own name.
    for (size_t i = 0; i < table.GetCount(); ++i) {
        const std::shared_ptr<MissionObjectiveDefinition> objective = table.GetAt(i);
        SCOPED_TRACE(objective->GetName().str());
        EXPECT_NE(objective->type, kObjectiveScript);
        EXPECT_NE(objective->type, kObjectiveActivate);
        EXPECT_NE(objective->type, kObjectiveSpeak);
        EXPECT_NE(objective->type, kObjectiveGroup);
    }
}

} // namespace
} // namespace vek
