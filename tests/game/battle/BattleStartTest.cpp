/*
 * Runs the start of a battle and the saving and loading of one against a real simulator and world.
 * The fixture puts two names in the campaign's crew list, and a test then calls the battle start,
 * which adds the captain, the ship and the crew. Other tests call single steps directly: the
 * choice of leader, the entry point, the evacuation ship, the autosave condition, the difficulty
 * and the input lock. The save tests write the state to bytes and load it into a fresh world,
 * which must be built before the load.
 */
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/world/tilemap/TileMap.h"

#include "../../support/ArchiveBytes.h"
#include "../../support/BattleFixture.h"
#include "../../support/WalkTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vek {
namespace {

class BattleStartTest : public test::BattleFixture
{
protected:
    // The names have to be in the campaign's list before the battle start, which makes the crew
    // from them, with the captain first.
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        ItemCollection& items = persistent->Items;
        for (const char* name : {"ava", "bosun"})
            items.AddName(items.Crew, name);
    }

    // Needs a living leader, as the lookup is dereferenced at once; a test asserts that the actor
    // exists before calling this.
    Actor& Leader() const { return *world->Registry.FindActor(world->LeaderActorId); }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    size_t WarningsMentioning(const std::string& text) const
    {
        const std::vector<std::string> lines = m_log.Lines();
        return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

TEST_F(BattleStartTest, ANewBattleBringsTheCaptainAboardThePlayersShip)
{
    simulator->OnBattleStart();
    const TileMap* ship = world->FindTileMapById(world->PlayerShipId);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->hull->GetName(), Constants::GetDefault().playerShipHull);
    ASSERT_NE(world->Registry.FindActor(world->LeaderActorId), nullptr);
    Actor& leader = Leader();
    EXPECT_EQ(leader.ActorDef->GetName(), Constants::GetDefault().captain);
    EXPECT_EQ(leader.Faction, Constants::GetDefault().playerFaction);
    EXPECT_NEAR(leader.Body.GetPosition().x, ship->playerStart.x, 0.01f);
    EXPECT_NEAR(leader.Body.GetPosition().y, ship->playerStart.y, 0.01f);
    ASSERT_NE(leader.Node, nullptr);
    EXPECT_EQ(leader.Node->owner, ship);
    EXPECT_EQ(CrewNames(), (std::vector<std::string>{"marlow", "ava", "bosun"}));
    EXPECT_EQ(world->Party, world->CrewIds);
    EXPECT_EQ(session->GetGameState(), GameState::Roaming);
    EXPECT_EQ(world->View.FocusPoint, simulator->GetCameraSimulator().GetEntityFocusPoint(leader));

    // A second start must find the ship and the crew in place, so the counts stay at one ship and
    // three members.
    simulator->OnBattleStart();
    EXPECT_EQ(world->Registry.TileMaps.Size(), 1u) << "the ship and its captain are there already";
    EXPECT_EQ(CrewNames().size(), 3u);
}

// Asking for the leader is what sets the leader's id here: the captain already in the world is
// taken, and the actor count of one shows that no second one was spawned.
TEST_F(BattleStartTest, AnExistingCaptainIsAdoptedAsTheLeader)
{
    Actor& captain = SpawnActor("marlow");
    EXPECT_EQ(simulator->GetLeaderActor(), &captain);
    EXPECT_EQ(world->LeaderActorId, captain.Id);
    EXPECT_EQ(world->Registry.Actors.Size(), 1u);
}

// Goes through the three answers in turn: the zero vector without a ship, then the other ship's
// start, then the player's ship's start although that ship was made later. The last check makes
// sure the two starts differ, without which the change of answer would prove nothing.
TEST_F(BattleStartTest, TheEntryPointIsThePlayersShipsStartElseTheFirstShipsThatHasOne)
{
    EXPECT_EQ(simulator->GetPlayerShipEntryPoint(), fpVector2());
    const GeneratorDefinition boarded("boarded", "ships/sample_ship", "whole_ship", "hull_standard", false);
    const TileMap& other = *Entities().SpawnShip(boarded, MissionSpawnRequests(), false, 0.0f);
    EXPECT_EQ(simulator->GetPlayerShipEntryPoint(), other.playerStart);
    const TileMap& player = *simulator->GetOrCreatePlayerShip(0.0f);
    EXPECT_EQ(simulator->GetPlayerShipEntryPoint(), player.playerStart);
    EXPECT_NE(player.playerStart, other.playerStart);
}

TEST_F(BattleStartTest, TheEvacuationShipIsMadeOnceAndAShipThatCannotBeMadeIsLoggedOnce)
{
    const TileMap* evac = simulator->GetOrCreateEvacShip("");
    ASSERT_NE(evac, nullptr) << "the constants' evacuation ship";
    EXPECT_EQ(world->EvacShipId, evac->Id);
    EXPECT_EQ(simulator->GetOrCreateEvacShip("pirate_raid"), evac) << "there already";

    // Clearing the id makes the simulator forget the ship it made, so the next call has to build
    // one again instead of returning the old one.
    world->EvacShipId = 0;
    EXPECT_EQ(simulator->GetOrCreateEvacShip("no_such_encounter"), nullptr);
    EXPECT_EQ(simulator->GetOrCreateEvacShip("no_such_encounter"), nullptr);
    EXPECT_EQ(WarningsMentioning("cannot be built"), 1u);
}

// An unfinished spawn, trap or conversation blocks in the states tried here, while a finished
// spawn does not. A walk blocks in combat but not while roaming.
TEST_F(BattleStartTest, TheAutosaveWaitsForSpawnsTrapsAndWalks)
{
    struct Case
    {
        const char* name;
        const char* sequence; // nullptr: none
        bool done;
        GameState state;
        bool walking;
        bool free;
    };
    const std::vector<Case> cases = {
        {"nothing", nullptr, false, GameState::Combat, false, true},
        {"a spawn, roaming", "spawn", false, GameState::Roaming, false, false},
        {"a trap in combat", "triggerTrap", false, GameState::Combat, false, false},
        {"a finished spawn", "spawn", true, GameState::Combat, false, true},
        {"a conversation", "conversation", false, GameState::Roaming, false, false},
        {"a walk in combat", nullptr, false, GameState::Combat, true, false},
        {"a walk while roaming", nullptr, false, GameState::Roaming, true, true},
    };
    Actor& actor = SpawnActor("ava");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world and the actor are shared by the rows, so the sequences and the walk of the row
        // before are removed first.
        world->Sequences.clear();
        if (c.sequence) {
            world->Sequences.push_back(CreateSequence(c.sequence));
            world->Sequences.back()->Done = c.done;
        }
        session->SetGameState(c.state);
        actor.WalkPath.Clear();
        if (c.walking)
            test::SetWalkTiles(actor, {iVector2(1, 1)});
        EXPECT_EQ(simulator->HasNoBlockingSequence(), c.free);
    }
}

// The new name must show in the campaign and in the settings. The expected index is looked up in
// the table, so it follows the order of the rows there.
TEST_F(BattleStartTest, ANewDifficultyIsTheCampaignsAndLowersItsLowestIndex)
{
    persistent->LowestDifficultyIndex = 1;
    simulator->SetDifficulty("Casual");
    EXPECT_EQ(persistent->Difficulty, "Casual");
    EXPECT_EQ(persistent->LowestDifficultyIndex,
              uint32_t(*DifficultyDefinition::GetTable().FindIndex("Casual")));
    EXPECT_EQ(SettingsHandler::Instance()->GetString("Game.Difficulty"), "Casual");
    persistent->LowestDifficultyIndex = 0;
    simulator->SetDifficulty("Casual");
    EXPECT_EQ(persistent->LowestDifficultyIndex, 0u) << "the same difficulty changes nothing";
}

// When the input lock engages while the crew roams, the current actor stops where it is.
TEST_F(BattleStartTest, AnInputLockStopsTheRoamingCurrentActor)
{
    struct Case
    {
        const char* name;
        GameState state;
        int32_t encounterState;
        bool stopped;
    };
    // The walk stops only when the crew is roaming and the encounter state is 0; combat, or an
    // encounter state of 1 or 2, leaves it going.
    for (const Case& c :
         {Case{"roaming", GameState::Roaming, 0, true}, Case{"in combat", GameState::Combat, 0, false},
          Case{"an encounter starting", GameState::Roaming, 1, false},
          Case{"an encounter running", GameState::Roaming, 2, false}}) {
        SCOPED_TRACE(c.name);
        Actor& actor = SpawnActor("ava");
        // The leader, so that roaming keeps it as the current actor.
        world->LeaderActorId = actor.Id;
        world->TurnActorIds = {actor.Id};
        world->SelectedTurnActor = 0;
        world->InputLock.Clear();
        // Two frames with the lock open come first, because a change of the lock takes two ticks
        // to show. The change to 1 further down is then seen as a fresh engagement.
        world->InputLock.Set(0, 0);
        Frame();
        Frame();
        session->SetGameState(c.state);
        world->EncounterState = c.encounterState;
        // The walk is given after the settling frames, so its steps are still there when the lock
        // is set.
        test::SetWalkTiles(actor, {iVector2(2, 0)});
        world->InputLock.Set(0, 1);
        Frame();
        EXPECT_TRUE(actor.HasWalkSteps()) << "the lock shows on the second tick";
        Frame();
        EXPECT_EQ(world->InputLock.GetValue(), 1);
        EXPECT_EQ(!actor.HasWalkSteps(), c.stopped);
        // Opens the lock again and lets two frames pass, so that the next case does not start with
        // it engaged.
        world->InputLock.Set(0, 0);
        Frame();
        Frame();
    }
}

// A battle with a ship, a door, three actors and two sequences saves, loads and saves the same bytes; after
// the load the party is the live crew and the camera is on its first member.
TEST_F(BattleStartTest, ASavedBattleLoadsIntoANewWorldAndSavesTheSameBytes)
{
    simulator->OnBattleStart();
    Entities().SpawnGameObject("door", simulator->GetPlayerShipEntryPoint() + fpVector2(240.0f, 0.0f), true);
    simulator->GetSequenceSimulator().QueueWait(world->LeaderActorId, "next round", 1.5f);
    simulator->GetSequenceSimulator().QueueTurnEvent(SequenceTurn::kRoundStart, "round");
    const test::Bytes saved = test::WrittenBytes([&](OutputArchive& out) { simulator->SaveState(out); });

    // The second world has its own session, interface and simulator and shares only the campaign
    // data, so what is checked in it came from the bytes or was rebuilt on loading. Its simulators
    // are created before the load.
    GameSession loadedSession(persistent);
    loadedSession.SetGameState(GameState::Roaming);
    World loaded(&loadedSession);
    UserInterface loadedHud(m_components, loaded);
    Simulator loader(loaded, loadedHud);
    loader.CreateSimulators();
    InputArchive in = test::ArchiveOver(saved);
    Random random(3);
    loader.LoadState(in, random);
    // Comparing the second save with the first covers whatever the save writes, with no list of
    // fields to keep up to date.
    EXPECT_EQ(test::WrittenBytes([&](OutputArchive& out) { loader.SaveState(out); }), saved);
    // The three actors are the captain and the two named crew members; the two sequences are the
    // queued wait and the turn event.
    EXPECT_EQ(loaded.Registry.Actors.Size(), 3u);
    EXPECT_EQ(loaded.Sequences.size(), 2u);
    EXPECT_EQ(loaded.Party, loaded.CrewIds) << "rebuilt from the live crew";
    EXPECT_EQ(loaded.Party.size(), 3u);
    const Actor& first = *loaded.Registry.FindActor(loaded.Party.front());
    EXPECT_EQ(loaded.View.FocusPoint, loader.GetCameraSimulator().GetEntityFocusPoint(first));
    EXPECT_NE(first.Node, nullptr) << "the loaded ship has its nodes";
}

TEST_F(BattleStartTest, ALoadedSecondCaptainLeavesWhileRoaming)
{
    persistent->Items.AddName(persistent->Items.Crew, "marlow");
    simulator->OnBattleStart();
    Actor& captain = SpawnActor("marlow");
    captain.Faction = Constants::GetDefault().playerFaction;
    simulator->GetCrewSimulator().AddCrewMember(captain);
    // Fixes the state before the save: the captain's name stands both first and last in the crew,
    // so the load has a double to remove.
    ASSERT_EQ(CrewNames(), (std::vector<std::string>{"marlow", "ava", "bosun", "marlow"}));
    // The id is copied out because the reference to the actor ends with the old world, which is
    // replaced below.
    const uint32_t second = captain.Id;
    const test::Bytes saved = test::WrittenBytes([&](OutputArchive& out) { simulator->SaveState(out); });
    // The simulator goes before the world it was built on, and a new one is made on the new world
    // before the load.
    simulator.reset();
    world = std::make_unique<World>(session.get());
    simulator = std::make_unique<Simulator>(*world, *hud);
    Build();
    InputArchive in = test::ArchiveOver(saved);
    simulator->LoadState(in, Random::GetGlobal());
    // The later captain is gone as an entity, not just from the crew, while the leader's id still
    // finds a living actor.
    EXPECT_EQ(world->Registry.FindEntity(second), nullptr);
    EXPECT_NE(world->Registry.FindActor(world->LeaderActorId), nullptr);
}

} // namespace
} // namespace vek
