/*
 * Drives the crew simulator through a built battle and compares two lists it keeps in step: the
 * campaign's crew, which holds names, and the world's, which holds the ids of live actors. Tests
 * with a campaign crew enter the names first and then ask for the player's ship, since making the
 * ship is what brings them aboard. Later changes go through recruiting, syncing, rebuilding the
 * party or boarding. An actor's removal stays pending until the entity simulator flushes it, so
 * where the flush stands among the checks matters.
 */
#include "game/mission/crew/CrewSimulator.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/menus/items/BuyMenu.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/session/game/GameEvents.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

class CrewSimulatorTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }

    CrewSimulator& Crew() const { return simulator->GetCrewSimulator(); }
    // Writes to the campaign and nowhere else: no actor appears until the ship is made or the crew
    // is synced. A name given twice makes two entries.
    void AddToCampaign(std::initializer_list<const char*> names)
    {
        ItemCollection& items = persistent->Items;
        for (const char* name : names)
            items.AddName(items.Crew, name);
    }
    // A docking time of 0 lays the ship at its docked place at once, so the position checks need
    // no frames to run first.
    TileMap& PlayerShip() { return *simulator->GetOrCreatePlayerShip(0.0f); }
    Actor& CrewActor(size_t index) const { return *world->Registry.FindActor(world->CrewIds.at(index)); }
};

// The cutter's crew positions: the bridge (priority 2), the galley (1) and the helm, kept for "bosun".
TEST_F(CrewSimulatorTest, TheCampaignsCrewComesAboardWithThePlayersShipOnce)
{
    // The three take positions 0, 2 and 1 in turn: the first ava gets priority 2, bosun the
    // position bearing that name although it stands last in the list, and the second ava what is
    // left, priority 1.
    AddToCampaign({"ava", "bosun", "ava"});
    TileMap& ship = PlayerShip();
    EXPECT_EQ(CrewNames(), (std::vector<std::string>{"ava", "bosun", "ava"}));
    const std::vector<CrewPosition>& positions = ship.crewPositions;
    EXPECT_EQ(CrewActor(0).GetTilePosition(), positions[0].tile)
        << "the free position of the highest priority";
    EXPECT_EQ(CrewActor(1).GetTilePosition(), positions[2].tile) << "the position named after it";
    EXPECT_EQ(CrewActor(2).GetTilePosition(), positions[1].tile);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(CrewActor(i).Faction, const_string_ref("crew"));
        EXPECT_NE(CrewActor(i).Node, nullptr) << "on the node of its tile";
        EXPECT_EQ(CrewActor(i).ParentMapId, int32_t(ship.Id));
    }
    EXPECT_EQ(world->Party, world->CrewIds);

    Crew().EnsureStartingCrew();
    EXPECT_EQ(world->CrewIds.size(), 3u) << "nobody twice";
}

TEST_F(CrewSimulatorTest, WhenThePositionsRunOutTheCrewStandsAtTheEntryPoint)
{
    // The cutter has three positions, so the fourth ava, index 3, finds none. The unknown name
    // adds no id, which leaves 4 in the crew and not 5.
    AddToCampaign({"ava", "ava", "ava", "ava", "no_such_actor"});
    const TileMap& ship = PlayerShip();
    ASSERT_EQ(world->CrewIds.size(), 4u) << "an unknown name comes aboard as nobody";
    EXPECT_NEAR(CrewActor(3).Body.GetPosition().x, ship.playerStart.x, 0.01f);
}

TEST_F(CrewSimulatorTest, ARecruitJoinsTheCrewTheCampaignAndItsParty)
{
    PlayerShip();
    Actor& recruit = SpawnActor("pirate_grunt");
    Crew().Recruit(recruit);
    EXPECT_EQ(recruit.Faction, const_string_ref("crew"));
    EXPECT_EQ(world->CrewIds, std::vector<uint32_t>{recruit.Id});
    EXPECT_EQ(world->Party, std::vector<uint32_t>{recruit.Id});
    ItemCollection& items = persistent->Items;
    // The campaign numbers its crew entries by itself: the world's party holds the actor's id, the
    // campaign's party the id of this entry.
    const uint32_t crewId = ItemCollection::FindId(items.Crew, "pirate_grunt");
    EXPECT_NE(crewId, 0u);
    EXPECT_EQ(items.Party, std::vector<uint32_t>{crewId});
    EXPECT_NE(items.FindLoadout("pirate_grunt"), nullptr);
    Crew().Recruit(recruit);
    EXPECT_EQ(items.Crew.Entries.size(), 1u) << "once";
}

TEST_F(CrewSimulatorTest, ARecruitOfferedAtItsPersonasCostJoinsOnceTaken)
{
    // The buy menu's info screen loads its pictures in the background.
    CreateWorkQueues();
    // Stopping in a destructor also covers the early return of a failed ASSERT.
    struct StopQueues
    {
        ~StopQueues() { System::StopWorkQueues(); }
    } stopQueues;
    PlayerShip();
    Actor& ava = SpawnActor("ava");
    persistent->Money = 400;
    Crew().OfferRecruit(ava);
    const auto buy = hud->GetSlots().GetAs<BuyMenu>(ModalSlot::Buy);
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(world->CrewIds.empty()) << "not before the answer";
    buy->OnYes();
    EXPECT_EQ(persistent->Money, 250) << "the persona's recruiting cost";
    EXPECT_EQ(world->CrewIds, std::vector<uint32_t>{ava.Id});
    EXPECT_EQ(world->Party, std::vector<uint32_t>{ava.Id});
    EXPECT_EQ(ItemCollection::CountName(persistent->Items.Crew, "ava"), 1u);
    EXPECT_NE(persistent->Items.FindLoadout("ava"), nullptr);
}

TEST_F(CrewSimulatorTest, SyncingTheCrewFollowsTheCampaignAndFlushesTheAssets)
{
    AddToCampaign({"ava", "bosun"});
    PlayerShip();
    int flushes = 0;
    const auto connection = FlushAssetsEvent.Connect([&] { ++flushes; });
    ItemCollection& items = persistent->Items;
    // One name leaves and another arrives before a single sync, which must fire the flush event
    // once for the whole change and not once per name.
    items.RemoveItem(ItemCollection::FindId(items.Crew, "bosun"));
    AddToCampaign({"marlow"});
    Crew().SyncCrewToSave();
    Entities().FlushPendingRemovals();
    EXPECT_EQ(CrewNames(), (std::vector<std::string>{"ava", "marlow"}));
    EXPECT_EQ(world->Party, world->CrewIds);
    EXPECT_EQ(flushes, 1);
}

TEST_F(CrewSimulatorTest, TheLiveCrewAndTheRoster)
{
    AddToCampaign({"ava", "bosun"});
    PlayerShip();
    EXPECT_TRUE(Crew().IsAnyCrewAlive());
    Actor& recruit = SpawnActor("pirate_grunt");
    // This recruit is in the live crew but not in the campaign, which tells the two queries apart.
    // The live list goes by hit points and removal; the roster goes by the campaign's names, so it
    // counts ava at 0 hit points and bosun, whose removal has not been flushed, but not the
    // recruit.
    Crew().AddCrewMember(recruit);
    CrewActor(0).HitPoints = 0;
    Entities().RemoveEntity(CrewActor(1), true);
    std::vector<Actor*> alive;
    Crew().GetCrewActors(alive);
    EXPECT_EQ(alive, std::vector<Actor*>{&recruit}) << "neither the fallen nor the removed";
    std::vector<Actor*> roster;
    Crew().GetCrewRoster(roster);
    EXPECT_EQ(roster.size(), 2u) << "those whose names the campaign holds";
    Crew().RebuildParty();
    EXPECT_EQ(world->Party, std::vector<uint32_t>{recruit.Id});
    recruit.HitPoints = 0;
    EXPECT_FALSE(Crew().IsAnyCrewAlive());
}

TEST_F(CrewSimulatorTest, TheDockingEdgeAndTheFallbackTile)
{
    Actor& actor = SpawnActor("ava");
    EXPECT_TRUE(Crew().IsAtDockingEdge(actor)) << "without a player ship";
    EXPECT_EQ(Crew().GetFallbackTile(), iVector2(0, 0));
    // With a ship present the edge has a limit: two columns to the left of the exit tile still
    // count, three do not, and column 4 on the right counts too.
    const TileMap& ship = PlayerShip();
    // The cutter's exit tile, its docking edge, is world column 0.
    for (const auto& [column, atEdge] :
         {std::pair{0, true}, std::pair{-2, true}, std::pair{-3, false}, std::pair{4, true}}) {
        actor.Body.SetPosition(actor.TileToWorld(iVector2(column, 0)));
        EXPECT_EQ(Crew().IsAtDockingEdge(actor), atEdge) << column;
    }
    EXPECT_EQ(Crew().GetFallbackTile(), ship.crewPositions.front().tile);
}

TEST_F(CrewSimulatorTest, TheBoardingPartyStepsAboardTheOtherShip)
{
    AddToCampaign({"ava", "bosun"});
    PlayerShip();
    const GeneratorDefinition generator("boarded", "ships/sample_ship", "whole_ship", "hull_standard", false);
    const TileMap& boarded = *Entities().SpawnShip(generator, MissionSpawnRequests(), false, 0.0f);
    // The boarders stand one tile of 120 pixels apart, the first at the other ship's start. Their
    // nodes must change along with their places, or they would still belong to the ship they left.
    Crew().PlaceBoardingCrew();
    // Places come back from Box2D's metres.
    EXPECT_NEAR(CrewActor(0).Body.GetPosition().x, boarded.playerStart.x, 0.01f);
    EXPECT_NEAR(CrewActor(1).Body.GetPosition().x, boarded.playerStart.x + 120.0f, 0.01f);
    EXPECT_EQ(CrewActor(1).Node->owner, &boarded);
}

TEST_F(CrewSimulatorTest, LootIsDetectedWhileALivingCrewMemberHasTheProperty)
{
    Actor& ava = SpawnActor("ava");
    Actor& bosun = SpawnActor("bosun");
    // Made from the same definition as the crew's bosun, so that standing outside the crew is the
    // one difference. It keeps the modifier to the end, so the later false answers hold in spite
    // of it.
    Actor& pirate = SpawnActor("bosun");
    Crew().AddCrewMember(ava);
    Crew().AddCrewMember(bosun);
    auto sense = std::make_shared<ModifierDefinition>();
    sense->changes.properties.GetOrAdd("LootDetection") = true;
    const auto give = [this, &sense](Actor& actor, bool on) {
        if (on)
            actor.Modifiers["sense"].emplace_back(sense);
        else
            actor.Modifiers.erase("sense");
        simulator->GetActorSimulator().RebuildActorActions(actor);
    };
    const auto detected = [this] {
        // The flag is turned round before the frame, so an answer that repeats the last one must
        // have been written by this frame. In the second call it goes from false to true, and the
        // frame has to put false back.
        world->LootDetection = !world->LootDetection;
        Frame();
        return world->LootDetection;
    };
    EXPECT_FALSE(detected()) << "nobody has it";
    give(pirate, true);
    EXPECT_FALSE(detected()) << "someone outside the crew";
    give(bosun, true);
    EXPECT_TRUE(detected()) << "a crew member through a modifier";
    bosun.HitPoints = 0;
    EXPECT_FALSE(detected()) << "a dead one senses nothing";
    bosun.HitPoints = 1;
    give(ava, true);
    give(bosun, false);
    EXPECT_TRUE(detected()) << "another member";
    give(ava, false);
    EXPECT_FALSE(detected()) << "until the modifier goes";
}

} // namespace
} // namespace vek
