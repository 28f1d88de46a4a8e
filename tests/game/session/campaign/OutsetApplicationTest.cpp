/*
 * Checks how an outset, a predefined campaign start, is written into the persistent record.
 * ApplyOutset replaces what the record holds, while ApplyAdditiveOutset adds to it and takes
 * neither world nor host. The tests seed the record and world, apply an outset by name or one
 * built by hand, then read back the record and the calls logged by the host. Unknown names, a
 * running encounter, shop items already paid for and the limits on money are covered as well.
 */
#include "game/session/campaign/OutsetApplication.h"

#include "../CampaignFixture.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/campaign/OutsetDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/entities/Actor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

using test::CampaignTest;

// Keeps the order of the pool, so comparisons against the result check order and duplicates as
// well as membership.
std::vector<std::string> Names(const ItemPool& pool)
{
    std::vector<std::string> names;
    for (const ItemPool::Entry& entry : pool.Entries)
        names.push_back(entry.Name);
    return names;
}

// Reads the expected amount from the definitions, so the tests follow the data. The type must
// exist in the table, because the lookup is dereferenced unchecked; level is a zero-based index.
int32_t Threshold(const char* type, size_t level)
{
    return ExperienceDefinition::GetTable().Find(type)->GetAmounts().at(level);
}

OutsetDefinition OutsetWithEncounter(const char* encounter, int32_t reputation)
{
    OutsetDefinition outset;
    outset.completedEncounters.push_back({encounter, reputation});
    return outset;
}

// Adds a used campaign to the shared fixture, with values chosen to differ from what the outsets
// write, so that anything left over shows up in a comparison.
class OutsetApplicationTest : public CampaignTest
{
protected:
    // What an earlier campaign left behind.
    void FillOldCampaign()
    {
        ItemCollection& items = Record().Items;
        items.AddName(items.Crew, "old_hand");
        items.FindOrAddLoadout("old_hand");
        items.AddName(items.Inventory, "rusty_knife");
        items.AddName(items.Hats, "party_hat");
        items.Party.push_back(1);
        items.CrewOrder.push_back(1);
        Record().Money = 4321;
        Record().PersonaStates.Find("ava")->SetExperience("engineer", 999);
        Counter::SetAndAccumulate(Record().Encounters["rusty_bar"], 5, Record());
        Record().Encounters["rusty_bar"].Taken = {0, 1};
        Record().Encounters["rusty_bar"].Completed = true;
        Record().RoundsPlayed = 40;
        Record().Quests.Find("gold_rush")->Completed = true;
        Record().Quests.Find("gold_rush")->Presentation = 1;
    }
};

// The sample's first outset replaces everything an earlier campaign left: crew with levels, loadouts and
// their actors' hats, items, hats, money, inventory size, territory and map node, nothing left new.
TEST_F(OutsetApplicationTest, TheStartOutsetReplacesTheCampaignsBelongings)
{
    FillOldCampaign();
    ApplyOutset("start", Record(), world, host);
    const ItemCollection& items = Record().Items;

    EXPECT_EQ(Names(items.Crew), (std::vector<std::string>{"ava", "bosun"}));
    EXPECT_EQ(Names(items.Inventory),
              (std::vector<std::string>{"pistol", "medkit", "burst_rifle", "plated_vest", "repair_kit",
                                        "golden_idol", "scatter_gun"}));
    // ava's actor wears the gunner's bowler, which the outset's own bowler then finds already owned.
    EXPECT_EQ(Names(items.Hats), (std::vector<std::string>{"bowler", "golden_bowler"}));
    ASSERT_EQ(items.Loadouts.size(), 2u);
    // Loadout slots hold pool ids rather than names, and 0 means an empty slot. Each id therefore
    // has to be resolved through the pool it belongs to: inventory for weapons and utilities, hats
    // for the hat.
    const Loadout& ava = *items.FindLoadout("ava");
    EXPECT_EQ(ItemCollection::GetName(items.Inventory, ava.Weapon), "pistol");
    EXPECT_EQ(ItemCollection::GetName(items.Inventory, ava.Utility1), "medkit");
    EXPECT_EQ(ava.Utility2, 0u);
    EXPECT_EQ(ItemCollection::GetName(items.Hats, ava.Hat), "bowler");
    const Loadout& bosun = *items.FindLoadout("bosun");
    EXPECT_EQ(ItemCollection::GetName(items.Inventory, bosun.Utility2), "repair_kit");
    EXPECT_EQ(ItemCollection::GetName(items.Hats, bosun.Hat), "golden_bowler");
    // The starting crew is the first mission's party, in the outset's order.
    EXPECT_EQ(items.Party, (std::vector<uint32_t>{ItemCollection::FindId(items.Crew, "ava"),
                                                  ItemCollection::FindId(items.Crew, "bosun")}));
    EXPECT_TRUE(items.CrewOrder.empty());
    // Adding to a pool can mark the entry as new, as the additive test shows; a replacing outset
    // must end with no such marks.
    for (const ItemPool* pool : {&items.Crew, &items.Hats, &items.Inventory})
        EXPECT_TRUE(pool->NewIds.empty());

    // Comparing the whole map also proves that the 999 engineer experience from the old campaign
    // is gone, which a lookup of veteran alone would miss.
    EXPECT_EQ(Record().PersonaStates.Find("ava")->Experience,
              (std::unordered_map<std::string, int32_t>{{"veteran", Threshold("veteran", 1)}}));
    EXPECT_EQ(Record().PersonaStates.Find("bosun")->Experience.at("engineer"), Threshold("engineer", 2));
    EXPECT_EQ(Record().Money, 200);
    EXPECT_EQ(items.Inventory.SizeLimit, 12u);
    EXPECT_EQ(Record().Territory, "outer_rim");
    EXPECT_EQ(Record().TerritoryIndex, 0u);
    EXPECT_EQ(Record().SpaceMapNode, 3);
    // The logged money is 200 and not the old 4321, so the outset's money has to be in the record
    // before the host is told to enter the territory.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"EnterTerritory outer_rim money 200"}));
}

TEST_F(OutsetApplicationTest, QuestsAndEncountersStartFromTheOutset)
{
    FillOldCampaign();
    ApplyOutset("skip_tutorial", Record(), world, host);

    EXPECT_TRUE(Record().Quests.Find("first_steps")->Completed);
    EXPECT_EQ(Record().Quests.Find("first_steps")->Presentation, 2);
    EXPECT_FALSE(Record().Quests.Find("gold_rush")->Completed);
    EXPECT_EQ(Record().Quests.Find("gold_rush")->Presentation, 0);

    // The old encounter keeps its entry but loses its progress; at() would throw if the entry had
    // been erased.
    const EncounterProgress& old = Record().Encounters.at("rusty_bar");
    EXPECT_TRUE(old.Taken.empty());
    EXPECT_FALSE(old.Completed);
    EXPECT_EQ(old.Reputation, 0);
    // Progress is stored under the shared location name, which is why the definition is looked up
    // first instead of using its own name as the key.
    const std::string raid = EncounterDefinition::GetTable().Find("pirate_raid")->sharedLocationName.str();
    EXPECT_TRUE(Record().Encounters.at(raid).Completed);
    EXPECT_EQ(Record().Encounters.at(raid).Reputation, 2);
    // The total is the raid's 2 alone; nothing of the 5 set for the old encounter may remain in
    // it.
    EXPECT_EQ(Record().Reputation, 2);
    EXPECT_EQ(Record().RoundsPlayed, 0);
    EXPECT_EQ(Record().Money, 500);
}

// Indices from max(0, m - n) below both r and m are taken, m the reputation on offer and n the length of
// the shop list; a start below 0 must not wrap.
TEST_F(OutsetApplicationTest, CompletedEncountersTakeTheLastShopItemsTheirReputationPaidFor)
{
    const EncounterDefinition& encounter = *EncounterDefinition::GetTable().Find("pirate_raid");
    const int32_t n = int32_t(encounter.masterLoot.size());
    // The rows below are worked out for a shop list of two, so a change to the sample data should
    // stop the test here.
    ASSERT_EQ(n, 2);
    // With m 4 and r 3 the start is 4 - 2 = 2 and the end min(3, 4) = 3, which takes index 2. With
    // r 1 the end lies before the start and nothing is taken. With m 1 the start is max(0, -1) =
    // 0; an unsigned difference would wrap to a huge start and lose index 0.
    const struct
    {
        int32_t maxReputation;
        int32_t reputation;
        std::set<uint32_t> taken;
    } cases[] = {
        {0, 3, {}},     // nothing on offer
        {1, 3, {0}},    // m below n
        {2, 3, {0, 1}}, // m equal to n
        {4, 3, {2}},    // m above n: the first m - n are the mission's points
        {4, 1, {}},     // the reputation earned ends before the shop items
        {5, 5, {3, 4}}, // all of it
    };
    for (const auto& c : cases) {
        Persistent& record = Record();
        // The record is shared by the rows, so the previous one is cleared. The reputation on
        // offer must be in place before the call, because the outset supplies only the reputation
        // earned and the taken items depend on both.
        record.Encounters.clear();
        record.Encounters[encounter.sharedLocationName.str()].MaxReputation = c.maxReputation;
        ApplyOutset(OutsetWithEncounter("pirate_raid", c.reputation), record, world, host);
        EXPECT_EQ(record.Encounters.at(encounter.sharedLocationName.str()).Taken, c.taken)
            << "m " << c.maxReputation << " r " << c.reputation;
    }
}

TEST_F(OutsetApplicationTest, UnknownNamesAreSkipped)
{
    OutsetDefinition outset;
    // A crewmate without a definition is dropped together with the equipment: the inventory ends
    // with the one pistol from the item list, not a second one for the stranger.
    OutsetDefinition::Crewmate stranger;
    stranger.name = "nobody";
    stranger.weapon = "pistol";
    OutsetDefinition::Crewmate ava;
    ava.name = "ava";
    ava.weapon = "medkit"; // a utility, not a weapon
    ava.utility1 = "laser_sword";
    ava.levels = {{"veteran", 99}, {"juggling", 1}, {"engineer", -1}};
    outset.crew = {stranger, ava};
    // The bowler is a hat listed among the items. It must not reach the inventory, and the hats
    // must hold it just once.
    outset.items = {"pistol", "bowler", "no_such_item"};
    outset.hats = {"no_such_hat", "party_hat"};
    outset.completedEncounters = {{"no_such_encounter", 4}};
    outset.territory = "no_such_territory";
    outset.spaceMapPosition = "no_such_node";
    // Seeded with recognisable values, so that leaving them alone can be told apart from resetting
    // them when the outset's territory and node are unknown.
    Record().Territory = "outer_rim";
    Record().SpaceMapNode = 7;

    ApplyOutset(outset, Record(), world, host);
    const ItemCollection& items = Record().Items;
    EXPECT_EQ(Names(items.Crew), std::vector<std::string>{"ava"});
    EXPECT_EQ(items.FindLoadout("ava")->Weapon, 0u);
    EXPECT_EQ(items.FindLoadout("ava")->Utility1, 0u);
    EXPECT_EQ(Names(items.Inventory), std::vector<std::string>{"pistol"});
    EXPECT_EQ(Names(items.Hats), (std::vector<std::string>{"bowler", "party_hat"}));
    // A level past the thresholds stores 0; categories the persona lacks or no definition has store nothing.
    EXPECT_EQ(Record().PersonaStates.Find("ava")->Experience,
              (std::unordered_map<std::string, int32_t>{{"veteran", 0}}));
    EXPECT_TRUE(Record().Encounters.empty());
    EXPECT_EQ(Record().Territory, "outer_rim");
    EXPECT_EQ(Record().SpaceMapNode, 7);
    EXPECT_EQ(items.Inventory.SizeLimit, 0u);
}

TEST_F(OutsetApplicationTest, TheCrewOnThePlayersShipLeavesTheBattle)
{
    // Actors 11 and 13 are on ship 5, the player's, and 12 is on ship 6, so only the first two may
    // be removed.
    world.PlayerShipId = 5;
    for (const auto& [id, ship] : {std::pair{11u, 5}, std::pair{12u, 6}, std::pair{13u, 5}}) {
        std::unique_ptr<Actor> actor =
            std::make_unique<Actor>(ActorDefinition::GetTable().Find("ava"), Random::GetGlobal());
        // The fields are set before the move, since the pointer is null once ownership has passed
        // to the world.
        actor->Id = id;
        actor->ParentMapId = ship;
        world.AddEntity(std::move(actor));
    }
    ApplyOutset("start", Record(), world, host);
    // The last call is the territory entry, which is left out here. The removals are sorted
    // because their order is not part of what is checked.
    std::vector<std::string> removed(host.calls.begin(), host.calls.end() - 1);
    std::ranges::sort(removed);
    EXPECT_EQ(removed, (std::vector<std::string>{"RemoveEntity 11", "RemoveEntity 13"}));
}

TEST_F(OutsetApplicationTest, NothingHappensDuringAnEncounter)
{
    // A current encounter blocks the whole outset, not just parts of it: the start outset would
    // otherwise set money to 200, fill the crew and call the host.
    world.CurrentEncounter = EncounterDefinition::GetTable().Find("pirate_raid");
    Record().Money = 77;
    ApplyOutset("start", Record(), world, host);
    EXPECT_EQ(Record().Money, 77);
    EXPECT_TRUE(Record().Items.Crew.Entries.empty());
    EXPECT_TRUE(host.calls.empty());
}

// The name is resolved before anything is reset, so a failed lookup leaves the record alone. This
// differs from an unknown name inside a valid outset, which is skipped while the rest is applied.
TEST_F(OutsetApplicationTest, AnUnknownOutsetDoesNothing)
{
    Record().Money = 77;
    ApplyOutset("no_such_outset", Record(), world, host);
    EXPECT_EQ(Record().Money, 77);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(OutsetApplicationTest, MoneyStaysWithinItsRange)
{
    // Money is held between 0 and 999999 in both modes. Adding 5000 to 999000 gives 1004000 and
    // stops at 999999, while 10 - 50 stops at 0. In the fourth row 10 + 2147483647 does not fit in
    // 32 bits, so the sum must not wrap to a negative number and end at 0. The smallest int32_t is
    // written as a subtraction because 2147483648 is not an int literal.
    const struct
    {
        int32_t before;
        int32_t outsetMoney;
        int32_t replaced;
        int32_t added;
    } cases[] = {
        {0, 2000000, 999999, 999999},     {999000, 5000, 5000, 999999},    {10, -50, 0, 0},
        {10, 2147483647, 999999, 999999}, {999999, -2147483647 - 1, 0, 0}, {300, 200, 200, 500},
    };
    for (const auto& c : cases) {
        OutsetDefinition outset;
        outset.money = c.outsetMoney;
        Record().Money = c.before;
        ApplyOutset(outset, Record(), world, host);
        EXPECT_EQ(Record().Money, c.replaced) << c.before << " then " << c.outsetMoney;
        // The replacing call has overwritten the money, so the starting amount is restored before
        // the additive one.
        Record().Money = c.before;
        ApplyAdditiveOutset(outset, Record());
        EXPECT_EQ(Record().Money, c.added) << c.before << " plus " << c.outsetMoney;
    }
}

// An additive outset keeps what the campaign has and marks what it adds as new.
TEST_F(OutsetApplicationTest, AnAdditiveOutsetAddsToWhatIsThere)
{
    // Applying the same outset twice shows which parts stack. Its seven inventory items become
    // fourteen, with only the second seven marked new, and money goes from 200 to 400. Crew,
    // loadouts and hats are matched by name and stay at two each.
    ApplyOutset("start", Record(), world, host);
    ApplyAdditiveOutset(*OutsetDefinition::GetTable().Find("start"), Record());
    const ItemCollection& items = Record().Items;
    EXPECT_EQ(Names(items.Crew), (std::vector<std::string>{"ava", "bosun"}));
    EXPECT_EQ(items.Party.size(), 2u) << "a crew member already aboard joins the party once";
    EXPECT_EQ(items.Inventory.Entries.size(), 14u);
    EXPECT_EQ(items.Inventory.NewIds.size(), 7u);
    EXPECT_EQ(Names(items.Hats), (std::vector<std::string>{"bowler", "golden_bowler"}));
    EXPECT_EQ(Record().Money, 400);
    EXPECT_EQ(items.Loadouts.size(), 2u);
}

} // namespace
} // namespace vek
