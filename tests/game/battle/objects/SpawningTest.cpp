// Actors joining a battle: reinforcement waves over a ship's spawn points, the spawn point choice, and a
// newcomer's place in the turn order.
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/script/sequences/SequenceSpawn.h"
#include "game/world/tilemap/TileMapZone.h"

#include "HitFixture.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {
namespace {

// Waves are observed through the spawn sequences they leave in the world, tallied per spawn point.
// A drone costs 4, so a wave's spending is a multiple of 4. The encounter must be set before a
// wave is asked for, as its tier holds the doors and the spawn list.
class SpawningTest : public HitFixture
{
protected:
    void SetUp() override
    {
        HitFixture::SetUp();
        // The only crew member stands at column 0, so the crew's centre is there and a spawn
        // point's column gives its rank by distance.
        Actor& crew = SpawnAt("crew_gunner", {0, 2});
        world->CrewIds = {crew.Id};
    }
    // Tier 1 of drones (cost 4 each) chosen by the position mode.
    void Encounter(int32_t doors, int32_t position, int32_t specificPriority = 2147483647)
    {
        // A copy is changed, so the table's own encounter stays as it was for other tests.
        auto encounter =
            std::make_shared<EncounterDefinition>(*EncounterDefinition::GetTable().Find("pirate_raid"));
        ReinforcementTier tier;
        tier.tier = 1;
        tier.doors = doors;
        tier.position = position;
        tier.specificPriority = specificPriority;
        pugi::xml_document document;
        // With one entry in the list each pick is a drone, and the counts depend on the budget
        // alone.
        document.load_string(R"(<Spawns><Entry Name="pirate_drone"/></Spawns>)");
        tier.spawnList.Parse(document.child("Spawns"));
        encounter->reinforcementTiers = {tier};
        world->CurrentEncounter = encounter;
    }
    // Per spawn point, how many it presented.
    std::map<uint32_t, size_t> Presented() const
    {
        std::map<uint32_t, size_t> counts;
        for (const SequencePtr& sequence : world->Sequences)
            if (sequence->GetTypeName() == "spawn") {
                // The type name checked above is what makes this cast valid. A point that queued
                // no sequence is missing from the map rather than listed with zero, hence the
                // count() checks for absent points.
                const auto& spawn = static_cast<const SequenceSpawn&>(*sequence);
                counts[spawn.SpawnPointId] += spawn.SpawnedIds.size();
            }
        return counts;
    }
    // Returns what was spent, not what is left. No spawn point here has the default priority, so
    // by default the points of all priorities take part.
    float Wave(float budget, int32_t priority = 2147483647)
    {
        return Objects().SpawnReinforcements(1, ship->Id, priority, budget);
    }
};

TEST_F(SpawningTest, EachDoorGetsItsShareOfTheBudgetPlusWhatTheOnesBeforeLeft)
{
    Encounter(3, ReinforcementTier::kPositionNearest);
    // All four share a priority, so distance alone orders them: columns 2, 4, 6, then 7.
    const uint32_t first = SpawnPoint({2, 2}, 0).Id;
    const uint32_t second = SpawnPoint({4, 2}, 0).Id;
    const uint32_t third = SpawnPoint({6, 2}, 0).Id;
    const uint32_t beyond = SpawnPoint({7, 2}, 0).Id;
    // Limits 3 (nothing fits), 3 + 3 (a drone, 2 left), 3 + 2 (a drone); the fourth point has no door.
    EXPECT_FLOAT_EQ(Wave(9.0f), 8.0f);
    // The third door leaves 5 - 4 = 1, which no later door picks up, so 8 of the 9 are spent.
    const std::map<uint32_t, size_t> presented = Presented();
    EXPECT_EQ(presented.count(first), 0u);
    EXPECT_EQ(presented.at(second), 1u);
    EXPECT_EQ(presented.at(third), 1u);
    EXPECT_EQ(presented.count(beyond), 0u);
}

TEST_F(SpawningTest, WithFewerSpawnPointsThanDoorsOnlyThosePointsSpend)
{
    Encounter(3, ReinforcementTier::kPositionNearest);
    SpawnPoint({3, 2}, 0);
    // The share is divided by the doors, not by the points found: 24 / 3 = 8 buys two drones, and
    // the other 16 stay unspent.
    EXPECT_FLOAT_EQ(Wave(24.0f), 8.0f) << "one point, a third of the budget";
}

TEST_F(SpawningTest, NearestAndFarthestOrderThePointsByTheCrewsCentre)
{
    for (const int32_t position :
         {ReinforcementTier::kPositionNearest, ReinforcementTier::kPositionFarthest}) {
        // Sequences and the room's list both carry over between passes. Uncleared, the first
        // pass's drone would still be tallied and its points would still be candidates.
        world->Sequences.clear();
        Encounter(1, position);
        ship->rooms.at(0).listA.clear();
        const uint32_t near = SpawnPoint({2, 2}, 0).Id;
        SpawnPoint({4, 2}, 0);
        const uint32_t far = SpawnPoint({7, 2}, 0).Id;
        // One door and the price of one drone, so exactly one point can present anything; the
        // point at column 4 is the right answer in neither order.
        EXPECT_FLOAT_EQ(Wave(4.0f), 4.0f);
        const std::map<uint32_t, size_t> presented = Presented();
        ASSERT_EQ(presented.size(), 1u);
        EXPECT_EQ(presented.begin()->first, position == ReinforcementTier::kPositionNearest ? near : far);
    }
}

TEST_F(SpawningTest, ASpecificPriorityKeepsOnlyItsGroupAndAMissingOneKeepsAll)
{
    Encounter(2, ReinforcementTier::kPositionNearest);
    const uint32_t low = SpawnPoint({2, 2}, 1).Id;
    const uint32_t high = SpawnPoint({6, 2}, 2).Id;
    // Two doors give a share of 8 each, but only one point has priority 1, so the second share
    // goes unspent.
    EXPECT_FLOAT_EQ(Wave(16.0f, 1), 8.0f) << "the low group's point alone: half the budget";
    EXPECT_EQ(Presented().count(high), 0u);
    EXPECT_EQ(Presented().at(low), 2u);
    world->Sequences.clear();
    // No point has priority 7, so the filter is dropped and both points spend their 8, two drones
    // each.
    EXPECT_FLOAT_EQ(Wave(16.0f, 7), 16.0f);
    EXPECT_EQ(Presented().at(high), 2u) << "highest priority first";
    EXPECT_EQ(Presented().at(low), 2u);
}

TEST_F(SpawningTest, AGroupMemberStartsHiddenAndWalksToATileAwayFromEnemiesFirst)
{
    Actor& crew = SpawnAt("crew_gunner", {3, 2});
    // The box reaches a quarter of a tile to each side, so it stays within (3, 2): the spawn point
    // at (4, 2) is beside the crew member and (5, 2) is not.
    simulator->GetPhysicsSimulator().SetCollisionBox(crew, {-30.0f, -15.0f, 60.0f, 30.0f});
    GameObject& point = SpawnPoint({4, 2}, 0);
    Objects().SpawnGroup({"pirate_grunt"}, point);
    const std::map<uint32_t, size_t> presented = Presented();
    ASSERT_EQ(presented.at(point.Id), 1u);
    const SequenceSpawn* spawn = nullptr;
    for (const SequencePtr& sequence : world->Sequences)
        if (sequence->GetTypeName() == "spawn")
            spawn = static_cast<const SequenceSpawn*>(sequence.get());
    ASSERT_NE(spawn, nullptr);
    // The member is already registered in the world while its spawn sequence is still waiting to
    // be played.
    Actor* grunt = world->Registry.FindActor(spawn->SpawnedIds.at(0));
    ASSERT_NE(grunt, nullptr);
    EXPECT_TRUE(grunt->FadingOut);
    EXPECT_EQ(grunt->Fade, 1.0f);
    EXPECT_EQ(grunt->SpawnHidden, 100);
    // Hidden but active: only the showing of the actor is left to the sequence.
    EXPECT_TRUE(grunt->Active);
    EXPECT_EQ(world->Spawns.SpawnedByDefinition.count(const_string_ref("pirate_grunt")), 1u);
    // The spawn point's own tile lies beside the crew member, so it comes last.
    ASSERT_TRUE(grunt->HasWalkSteps());
    EXPECT_EQ(grunt->GetWalkDestination(), iVector2(5, 2));
}

// The alarm's wave spends its budget over the spawn points of the encounter's ship, the one beside the
// player's.
TEST_F(SpawningTest, AnAlarmWaveComesAboardTheEncountersShip)
{
    Encounter(1, ReinforcementTier::kPositionNearest);
    const uint32_t point = SpawnPoint({3, 2}, 0).Id;
    // This must be the tier the encounter defines, since a wave of an unknown tier spends nothing.
    world->ReinforcementTier = 1;
    world->ReinforcementTierValue = 2147483647;
    world->ReinforcementRounds = 0;
    for (const bool encounterShip : {false, true}) {
        SCOPED_TRACE(encounterShip ? "aboard the encounter's ship" : "only the player's ship");
        world->Sequences.clear();
        // The one ship changes roles: with its own id here it is the player's, and with 0 it is
        // left to be the encounter's.
        world->PlayerShipId = encounterShip ? 0 : ship->Id;
        world->ReinforcementBudget = 4.0f;
        simulator->GetTurnSimulator().RaiseThreat(true, true);
        // What the wave spends is taken off the world's budget, 4 - 4 = 0; with no ship to board
        // it stays at 4.
        EXPECT_FLOAT_EQ(world->ReinforcementBudget, encounterShip ? 0.0f : 4.0f);
        EXPECT_EQ(Presented().count(point), encounterShip ? 1u : 0u);
    }
}

TEST_F(SpawningTest, NoWaveWithoutTheTierOrTheEncounter)
{
    SpawnPoint({3, 2}, 0);
    world->CurrentEncounter.reset();
    EXPECT_FLOAT_EQ(Wave(9.0f), 0.0f);
    Encounter(1, ReinforcementTier::kPositionRandom);
    // The tier number 5 is not defined. A spawn point is ready and 9 would buy two drones, so the
    // zero can only come from the missing tier.
    EXPECT_FLOAT_EQ(Objects().SpawnReinforcements(5, ship->Id, 0, 9.0f), 0.0f);
    EXPECT_TRUE(Presented().empty());
}

TEST_F(SpawningTest, TheSpawnPointOfTheHighestPriorityOutsideZonesNearestWins)
{
    GameObject& nearLow = SpawnPoint({1, 2}, 0);
    GameObject& zoned = SpawnPoint({2, 2}, 3);
    GameObject& farHigh = SpawnPoint({7, 2}, 3);
    GameObject& nearHigh = SpawnPoint({5, 2}, 3);
    TileMapZone zone;
    // Naming the point in a zone takes it out of the choice, although it has the top priority and
    // is nearer to column 1 than the others of that priority.
    zone.entityId = int32_t(zoned.Id);
    ship->zones.push_back(zone);
    // From column 1 the point at column 1 loses on priority, and of the two left at priority 3,
    // column 5 is 4 tiles away and column 7 is 6.
    EXPECT_EQ(Objects().FindSpawnPoint(Middle({1, 2})), &nearHigh);
    EXPECT_EQ(Objects().FindSpawnPoint(Middle({8, 2})), &farHigh);
    (void)nearLow;
}

TEST_F(SpawningTest, ASpawnedEnemyActsRightAfterTheCurrentActorAndANewFactionJoinsTheOrder)
{
    Actor& first = SpawnAt("pirate_grunt", {3, 2});
    Actor& second = SpawnAt("pirate_grunt", {5, 2});
    world->TurnFactions = {"crew", "pirates"};
    // Index 1 makes the pirates the current faction, with the first grunt acting, so a new pirate
    // goes in at index 1 of the actor order, ahead of the second grunt.
    world->CurrentFactionIndex = 1;
    world->TurnActorIds = {first.Id, second.Id};
    world->SelectedTurnActor = 0;
    Actor* newcomer = Objects().SpawnEnemyActor("pirate_grunt", Middle({6, 2}), false);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(world->TurnActorIds, (std::vector<uint32_t>{first.Id, newcomer->Id, second.Id}));
    EXPECT_TRUE(newcomer->Active);
    // The last argument decides whether the newcomer can act at once: false leaves it no actions,
    // true lets it keep them.
    EXPECT_EQ(newcomer->ActionsLeft, 0);

    // Now the crew is the current faction, so the order of acting pirates must stay untouched.
    world->CurrentFactionIndex = 0;
    Actor* kept = Objects().SpawnEnemyActor("pirate_grunt", Middle({6, 2}), true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(world->TurnActorIds.size(), 3u) << "not the current faction: it waits for its turn";
    EXPECT_GT(kept->ActionsLeft, 0);
    // An unknown definition name gives null instead of an actor, so callers have to check the
    // result.
    EXPECT_EQ(Objects().SpawnEnemyActor("no_such_actor", Middle({6, 2}), true), nullptr);

    // With the pirates gone from the faction order, the next spawn has to add them, and they go
    // behind the factions already there.
    world->TurnFactions = {"crew"};
    Objects().SpawnEnemyActor("pirate_grunt", Middle({6, 2}), true);
    EXPECT_EQ(world->TurnFactions, (std::vector<std::string>{"crew", "pirates"}));
}

} // namespace
} // namespace vek::test
