/*
 * Covers the pools of owned items, the crew loadouts that refer to them by id, and how both are
 * saved. The pools draw their ids from one counter, and 0 stands for no item in empty slots and
 * failed lookups, so it must not be handed out. A name may occur more than once in a pool, which
 * is why loadouts, party and crew order store ids. Saving and loading are checked through bytes,
 * with broken records among the input.
 */
#include "game/session/campaign/ItemCollection.h"

#include "../../../support/ArchiveBytes.h"
#include "../../definitions/RowTable.h"
#include "engine/runtime/progress/AchievementCounterDefinition.h"
#include "engine/runtime/progress/AchievementDefinition.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vek {
namespace {

TEST(ItemCollection, IdsSkipZeroWhenTheCounterWraps)
{
    // NextId holds the id given last, and AddName counts up before use: 41 gives 42. From
    // 0xffffffff the sum wraps to 0, which is skipped, so the next id is 1.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 1}, {41, 42}, {0xfffffffeu, 0xffffffffu}, {0xffffffffu, 1}};
    for (const auto& [last, next] : cases) {
        ItemCollection items;
        items.NextId = last;
        EXPECT_EQ(items.AddName(items.Hats, "bowler"), next) << last;
        EXPECT_EQ(items.NextId, next);
        EXPECT_EQ(items.Hats.NewIds.count(next), 1u);
    }
}

TEST(ItemCollection, LookupsMissQuietly)
{
    ItemCollection items;
    const uint32_t rifle = items.AddName(items.Inventory, "rifle");
    const uint32_t second = items.AddName(items.Inventory, "rifle");
    EXPECT_EQ(ItemCollection::GetName(items.Inventory, 0), "");
    EXPECT_EQ(ItemCollection::GetName(items.Inventory, 99), "");
    EXPECT_EQ(ItemCollection::GetName(items.Inventory, second), "rifle");
    EXPECT_EQ(ItemCollection::FindId(items.Inventory, "pistol"), 0u);
    // With two rifles, the lookup by name gives the id added first, and AddUnique returns that id
    // instead of adding a third.
    EXPECT_EQ(ItemCollection::FindId(items.Inventory, "rifle"), rifle);
    EXPECT_EQ(ItemCollection::CountName(items.Inventory, "rifle"), 2u);
    EXPECT_EQ(items.AddUnique(items.Inventory, "rifle"), rifle);
    EXPECT_FALSE(ItemCollection::ContainsId(items.Hats, rifle));
}

TEST(ItemCollection, LoadoutsAreOnlyMadeForCrewMembers)
{
    ItemCollection items;
    EXPECT_EQ(items.FindOrAddLoadout("ava"), nullptr);
    // Asked twice, since a failed call must not leave a loadout that the second one would find.
    EXPECT_EQ(items.FindOrAddLoadout("ava"), nullptr);
    EXPECT_TRUE(items.Loadouts.empty());
    const uint32_t ava = items.AddName(items.Crew, "ava");
    Loadout* loadout = items.FindOrAddLoadout("ava");
    ASSERT_NE(loadout, nullptr);
    EXPECT_EQ(loadout->CrewId, ava);
    EXPECT_EQ(items.FindOrAddLoadout("ava"), loadout);
    EXPECT_EQ(items.Loadouts.size(), 1u);
}

TEST(ItemCollection, RemovingClearsTheFirstSlotAndOnePool)
{
    ItemCollection items;
    const uint32_t gun = items.AddName(items.Inventory, "rifle");
    // The slots are crew, weapon, first utility, second utility and hat. RemoveItem clears the
    // first match in each loadout: {7, gun, gun, 0, 0} becomes {7, 0, gun, 0, 0}. The crew slot
    // counts as well, as the third loadout shows.
    items.Loadouts = {{7, gun, gun, 0, 0}, {7, 0, gun, gun, 0}, {gun, 0, 0, 0, 0}};
    // The same id is put in a second pool by hand to show that one call removes it from one pool:
    // from Inventory first, and from Hats on the second call.
    items.Hats.Entries.push_back({gun, "bowler"});
    items.Party = {gun};
    items.RemoveItem(gun);
    const Loadout expected[] = {{7, 0, gun, 0, 0}, {7, 0, 0, gun, 0}, {0, 0, 0, 0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        const Loadout& l = items.Loadouts[i];
        EXPECT_EQ((std::array{l.CrewId, l.Weapon, l.Utility1, l.Utility2, l.Hat}),
                  (std::array{expected[i].CrewId, expected[i].Weapon, expected[i].Utility1, expected[i].Utility2,
                              expected[i].Hat}))
            << "loadout " << i;
    }
    EXPECT_TRUE(items.Inventory.Entries.empty());
    EXPECT_TRUE(ItemCollection::ContainsId(items.Hats, gun));
    // RemoveItem leaves Party alone, even where it holds the id.
    EXPECT_EQ(items.Party, std::vector<uint32_t>{gun});
    items.RemoveItem(gun);
    EXPECT_FALSE(ItemCollection::ContainsId(items.Hats, gun));
}

TEST(ItemCollection, RoundTripKeepsKnownNamesAfterARemoval)
{
    ItemCollection items;
    const uint32_t ava = items.AddName(items.Crew, "ava");
    const uint32_t gun = items.AddName(items.Inventory, "rifle");
    items.FindOrAddLoadout("ava")->Weapon = gun;
    items.Party = {ava};
    items.CrewOrder = {ava, 0};
    items.Inventory.SizeLimit = 12;
    items.RemoveItem(gun);
    const test::Bytes saved = test::WrittenBytes([&](OutputArchive& out) { items.Save(out); });
    ItemCollection loaded;
    EXPECT_EQ(test::LoadError(saved, loaded), "(no error)");
    EXPECT_EQ(loaded.Inventory.KnownNames, std::set<std::string>{"rifle"});
    EXPECT_TRUE(loaded.Inventory.Entries.empty());
    EXPECT_EQ(loaded.Inventory.SizeLimit, 12u);
    // ava took 1 and the rifle 2. The counter is saved, so the removed rifle's id is not given out
    // again right after loading.
    EXPECT_EQ(loaded.NextId, 2u);
    EXPECT_EQ(loaded.CrewOrder, (std::vector<uint32_t>{ava, 0}));
    EXPECT_EQ(loaded.FindLoadout("ava")->CrewId, ava);
    EXPECT_EQ(test::WrittenBytes([&](OutputArchive& out) { loaded.Save(out); }), saved);
}

TEST(ItemCollection, BadRecordsFailAndKeepTheCollection)
{
    const test::Bytes newer = test::WrittenBytes([](OutputArchive& out) { out.WriteVarint(1); });
    // Version 0, a raw 32-bit word, a count of one loadout, and then 3 where the loadout's own
    // version is expected.
    const test::Bytes badLoadout = test::WrittenBytes([](OutputArchive& out) {
        out.WriteVarint(0);
        out.WriteRaw(uint32_t(0));
        out.WriteVarint(1);
        out.WriteVarint(3);
    });
    // No loadouts, then a party of 2^30 entries with no bytes behind it: the load must end with an
    // error when the data runs out.
    const test::Bytes hugeParty = test::WrittenBytes([](OutputArchive& out) {
        out.WriteVarint(0);
        out.WriteRaw(uint32_t(0));
        out.WriteVarint(0);
        out.WriteVarint(1u << 30);
    });
    const std::pair<test::Bytes, const char*> cases[] = {
        {newer, "Invalid version"},
        {badLoadout, "Invalid version"},
        {hugeParty, "Unexpected end of stream"},
    };
    for (const auto& [bytes, message] : cases) {
        ItemCollection items;
        items.AddName(items.Hats, "bowler");
        EXPECT_EQ(test::LoadError(bytes, items), message);
        // The hat added beforehand is still there, even where the failure comes after a valid
        // version and counter.
        EXPECT_EQ(items.Hats.Entries.size(), 1u) << message;
    }
}

TEST(ItemCollection, EachOwnedHatCountsTowardsItsCounters)
{
    const test::RowTable<AchievementCounterDefinition> counters(
        "AchievementDefinitions", "Counter",
        "<Counter><Name>cntr_hat_collect_1</Name></Counter><Counter><Name>hats_collected</Name></Counter>"
        "<Counter><Name>fancy</Name></Counter>");
    const test::RowTable<AchievementDefinition> achievements("AchievementDefinitions", "Achievement", "");
    const test::RowTable<HatDefinition> hats(
        "HatDefinitions", "Hat",
        "<Hat><Name>bowler</Name><AchievementGetCounters><Counter>hats_collected</Counter>"
        "<Counter>fancy</Counter></AchievementGetCounters></Hat>"
        "<Hat><Name>cap</Name><AchievementGetCounters><Counter>hats_collected</Counter>"
        "</AchievementGetCounters></Hat>");
    AchievementProgress progress;
    progress.Init(counters.Table(), achievements.Table());
    ItemCollection items;
    for (const char* hat : {"bowler", "bowler", "cap", "no_such_hat"})
        items.AddName(items.Hats, hat);
    items.UpdateHatCounters(progress, hats.Table());
    // Four hats count here, the duplicate and the unknown one included. hats_collected gets 2 from
    // the bowlers and 1 from the cap; fancy gets 2 from the bowlers.
    EXPECT_EQ(progress.GetCounterValue("cntr_hat_collect_1"), 4);
    EXPECT_EQ(progress.GetCounterValue("hats_collected"), 3);
    EXPECT_EQ(progress.GetCounterValue("fancy"), 2);
}

} // namespace
} // namespace vek
