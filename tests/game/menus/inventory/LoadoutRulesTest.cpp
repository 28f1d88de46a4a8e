/*
 * Checks the loadout rules on plain data, without a menu. The rows are a list of crew ids, with 0
 * for an empty place, while the items sit in loadout records kept per crew member in the item
 * collection. Choosing and removing change either the rows or the records, depending on the slot,
 * so the tests compare both after each call. The other tests cover how the rows are made and
 * stored as the party, how the selection moves, which gap is reported first and which slots show
 * new items. Each case builds its own collection, so no change carries over to the next.
 */
#include "game/menus/inventory/LoadoutRules.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "game/session/campaign/ItemCollection.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace vek {
namespace {

// The ids are distinct across crew, inventory and hats, so an id alone tells which pool it belongs
// to. None is 0, since 0 stands for an empty place or slot.
constexpr uint32_t kAva = 1, kBosun = 2, kNova = 3;
constexpr uint32_t kPistol = 4, kRifle = 5, kMedkit = 6, kVest = 7, kBowler = 8, kLauncher = 9;

// {crew, weapon, utility 1, utility 2, hat}
using Record = std::array<uint32_t, 5>;

// Turns the loadouts into arrays that can be compared as a whole. The order of the records is
// kept, so a test also notices when a new record is added in the wrong place.
std::vector<Record> Records(const ItemCollection& items)
{
    std::vector<Record> records;
    for (const Loadout& l : items.Loadouts)
        records.push_back({l.CrewId, l.Weapon, l.Utility1, l.Utility2, l.Hat});
    return records;
}

class LoadoutRulesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
    }

    // Three crew members, two weapons of the crew's classes and one of another, two utilities and a hat.
    static ItemCollection Collection(const std::vector<Record>& records)
    {
        ItemCollection items;
        items.Crew.Entries = {{kAva, "ava"}, {kBosun, "bosun"}, {kNova, "nova"}};
        items.Inventory.Entries = {{kPistol, "pistol"},
                                   {kRifle, "burst_rifle"},
                                   {kMedkit, "medkit"},
                                   {kVest, "plated_vest"},
                                   {kLauncher, "grenade_launcher"}};
        items.Hats.Entries = {{kBowler, "bowler"}};
        items.NextId = 9;
        for (const Record& r : records)
            items.Loadouts.push_back({r[0], r[1], r[2], r[3], r[4]});
        return items;
    }
    // The pistol and the burst rifle fit these classes. The grenade launcher does not, so it must
    // never count as a free or new weapon for this crew.
    static std::vector<const_string_ref> CrewClasses() { return {"pistol", "rifle"}; }
};

TEST_F(LoadoutRulesTest, RowsTakeThePartyInOrderWithinSixteenPlaces)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> party;
        int32_t rowCount;
        LoadoutRows rows;
    };
    // The count is held within 1 to 16 before the party is copied. Places beyond the party are
    // filled with 0, and members beyond the count are left out: with two places, Nova is dropped
    // from the third.
    const Case cases[] = {
        {"more places than crew", {kBosun, kAva}, 3, {kBosun, kAva, 0}},
        {"fewer places than crew", {kBosun, kAva, kNova}, 2, {kBosun, kAva}},
        {"no places asked for: one", {kAva}, 0, {kAva}},
        {"a negative count: one", {}, -5, {0}},
        {"too many: sixteen", {}, 40, LoadoutRows(16, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeLoadoutRows(c.party, c.rowCount), c.rows) << c.name;
}

TEST_F(LoadoutRulesTest, KeysMoveTheSelectionWithWrapAround)
{
    struct Case
    {
        const char* name;
        LoadoutSelection from;
        int32_t rowCount;
        int32_t slotStep;
        int32_t rowStep;
        LoadoutSelection to;
    };
    // There are five slots, 0 for the crew member to 4 for the hat, so a step left from 0 lands on
    // 4 and a step right from 4 on 0. Rows wrap by the row count in the same way; with a count of
    // 0 there is nothing to wrap by, and the row is 0.
    const Case cases[] = {
        {"right", {1, 2}, 3, 1, 0, {1, 3}},
        {"left from the crew slot to the hat", {1, 0}, 3, -1, 0, {1, 4}},
        {"right from the hat to the crew slot", {1, 4}, 3, 1, 0, {1, 0}},
        {"down from the last row to the first", {2, 3}, 3, 0, 1, {0, 3}},
        {"up from the first row to the last", {0, 1}, 3, 0, -1, {2, 1}},
        {"one row stays", {0, 1}, 1, 0, 1, {0, 1}},
        {"no rows: row 0", {0, 1}, 0, 0, -1, {0, 1}},
    };
    for (const Case& c : cases) {
        const LoadoutSelection to = MoveLoadoutSelection(c.from, c.rowCount, c.slotStep, c.rowStep);
        EXPECT_EQ(to.row, c.to.row) << c.name;
        EXPECT_EQ(to.slot, c.to.slot) << c.name;
    }
}

TEST_F(LoadoutRulesTest, LookingAtAnEntryMarksItSeenEverywhere)
{
    ItemCollection items = Collection({});
    items.Inventory.NewIds = {kPistol, kMedkit};
    items.Hats.NewIds = {kBowler};
    items.Crew.NewIds = {kNova};
    // MarkSeen is given only the id, not the pool, so one call has to find the mark among items,
    // hats or crew.
    MarkSeen(items, kPistol);
    MarkSeen(items, kBowler);
    MarkSeen(items, kNova);
    // The medkit was not looked at and keeps its mark. It is a utility, so it does not count for
    // the weapon slot checked below.
    EXPECT_EQ(items.Inventory.NewIds, std::set<uint32_t>{kMedkit});
    EXPECT_TRUE(items.Hats.NewIds.empty());
    EXPECT_TRUE(items.Crew.NewIds.empty());
    EXPECT_FALSE(HasNewItemFor(items, CrewClasses(), kSlotWeapon)) << "the loadout's weapon marks follow";
}

TEST_F(LoadoutRulesTest, ChoosingWritesTheSlotByTheEquipRules)
{
    struct Case
    {
        const char* name;
        LoadoutRows rowsBefore;
        std::vector<Record> before;
        size_t row;
        int32_t slot;
        uint32_t chosen;
        LoadoutRows rowsAfter;
        std::vector<Record> after;
    };
    // Crew choices change only the rows; the records stay empty in those cases. Item choices
    // change only the records: a crew member without one gets it at the end, and a former carrier
    // keeps its record with the slot set to 0. An id that is not in the inventory is stored as 0,
    // so it clears the slot instead of leaving it as it was: the bowler, a hat, takes the pistol
    // away when chosen as a weapon.
    const Case cases[] = {
        {"a crew member placed elsewhere swaps places",
         {kAva, kBosun},
         {},
         0,
         kSlotCrew,
         kBosun,
         {kBosun, kAva},
         {}},
        {"a crew member fills an empty place", {kAva, 0}, {}, 1, kSlotCrew, kNova, {kAva, kNova}, {}},
        {"choosing nobody empties the place", {kAva, kBosun}, {}, 1, kSlotCrew, 0, {kAva, 0}, {}},
        {"a weapon leaves its former carrier",
         {kAva, kBosun},
         {{kAva, kPistol, 0, 0, 0}},
         1,
         kSlotWeapon,
         kPistol,
         {kAva, kBosun},
         {{kAva, 0, 0, 0, 0}, {kBosun, kPistol, 0, 0, 0}}},
        {"a weapon leaves a crew member who is not placed",
         {kBosun},
         {{kNova, kRifle, 0, 0, 0}},
         0,
         kSlotWeapon,
         kRifle,
         {kBosun},
         {{kNova, 0, 0, 0, 0}, {kBosun, kRifle, 0, 0, 0}}},
        {"a weapon not in the inventory counts as none",
         {kAva},
         {{kAva, kPistol, 0, 0, 0}},
         0,
         kSlotWeapon,
         kBowler,
         {kAva},
         {{kAva, 0, 0, 0, 0}}},
        {"a utility leaves another crew member",
         {kAva, kBosun},
         {{kAva, 0, kMedkit, kVest, 0}},
         1,
         kSlotUtility2,
         kMedkit,
         {kAva, kBosun},
         {{kAva, 0, 0, kVest, 0}, {kBosun, 0, 0, kMedkit, 0}}},
        {"a utility leaves the same member's other slot",
         {kAva},
         {{kAva, 0, kMedkit, 0, 0}},
         0,
         kSlotUtility2,
         kMedkit,
         {kAva},
         {{kAva, 0, 0, kMedkit, 0}}},
        {"a utility not in the inventory counts as none",
         {kAva},
         {{kAva, 0, kMedkit, 0, 0}},
         0,
         kSlotUtility1,
         77,
         {kAva},
         {{kAva, 0, 0, 0, 0}}},
        {"a hat is worn by many",
         {kAva, kBosun},
         {{kAva, 0, 0, 0, kBowler}},
         1,
         kSlotHat,
         kBowler,
         {kAva, kBosun},
         {{kAva, 0, 0, 0, kBowler}, {kBosun, 0, 0, 0, kBowler}}},
        {"an empty place takes no item", {kAva, 0}, {}, 1, kSlotWeapon, kPistol, {kAva, 0}, {}},
        {"a row out of range changes nothing", {kAva}, {}, 3, kSlotCrew, kBosun, {kAva}, {}},
        {"a slot out of range changes nothing",
         {kAva},
         {{kAva, kPistol, 0, 0, 0}},
         0,
         7,
         kRifle,
         {kAva},
         {{kAva, kPistol, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        ItemCollection items = Collection(c.before);
        LoadoutRows rows = c.rowsBefore;
        // Rows and collection are both changed in place, which is why each case works on its own
        // copies.
        EquipChosen(items, rows, c.row, c.slot, c.chosen);
        EXPECT_EQ(rows, c.rowsAfter) << c.name;
        EXPECT_EQ(Records(items), c.after) << c.name;
    }
}

TEST_F(LoadoutRulesTest, RemovingEmptiesTheSelectedSlot)
{
    struct Case
    {
        const char* name;
        LoadoutRows rowsBefore;
        int32_t slot;
        bool removed;
        LoadoutRows rowsAfter;
        Record after;
    };
    // With every slot filled, a removal that touched a second slot would show up in the
    // comparison.
    const Record full{kAva, kPistol, kMedkit, kVest, kBowler};
    // Emptying the crew slot takes the member out of the row but leaves the record whole, so Ava
    // still has her items when she is placed again. In an empty place there is no member to take
    // an item from, so the call returns false and Ava's record stays untouched.
    const Case cases[] = {
        {"the crew slot empties the place", {kAva}, kSlotCrew, true, {0}, full},
        {"the weapon", {kAva}, kSlotWeapon, true, {kAva}, {kAva, 0, kMedkit, kVest, kBowler}},
        {"utility 1", {kAva}, kSlotUtility1, true, {kAva}, {kAva, kPistol, 0, kVest, kBowler}},
        {"utility 2", {kAva}, kSlotUtility2, true, {kAva}, {kAva, kPistol, kMedkit, 0, kBowler}},
        {"the hat", {kAva}, kSlotHat, true, {kAva}, {kAva, kPistol, kMedkit, kVest, 0}},
        {"an empty place has nothing", {0}, kSlotWeapon, false, {0}, full},
    };
    for (const Case& c : cases) {
        ItemCollection items = Collection({full});
        LoadoutRows rows = c.rowsBefore;
        EXPECT_EQ(RemoveFromSlot(items, rows, 0, c.slot), c.removed) << c.name;
        EXPECT_EQ(rows, c.rowsAfter) << c.name;
        EXPECT_EQ(Records(items), std::vector<Record>{c.after}) << c.name;
    }
    // The place is filled here but the weapon slot is not, which must also report that nothing was
    // removed.
    ItemCollection items = Collection({{kAva, 0, 0, 0, 0}});
    LoadoutRows rows{kAva};
    EXPECT_FALSE(RemoveFromSlot(items, rows, 0, kSlotWeapon)) << "an empty slot";
}

TEST_F(LoadoutRulesTest, StoringTheCrewOrderPutsTheRowsFirst)
{
    struct Case
    {
        const char* name;
        LoadoutRows rows;
        std::vector<uint32_t> orderBefore;
        std::vector<uint32_t> party;
        std::vector<uint32_t> orderAfter;
    };
    // The party becomes the rows without their zeros, and the order begins with the same ids. For
    // rows {3, 1} and order {1, 2, 3, 4} the result is 3 and 1, followed by 2 and 4. Ids that the
    // order lacks are added to it, and with no crew placed the order is left alone while the party
    // still ends up empty.
    const Case cases[] = {
        {"the order already matches", {1, 2}, {1, 2, 3}, {1, 2}, {1, 2, 3}},
        {"swapped rows swap the order", {2, 1}, {1, 2, 3}, {2, 1}, {2, 1, 3}},
        {"a displaced member follows the rows", {3, 1}, {1, 2, 3, 4}, {3, 1}, {3, 1, 2, 4}},
        {"an empty place leaves no zero", {0, 2}, {1, 2, 3}, {2}, {2, 1, 3}},
        {"rows past the order's end are appended", {1, 2, 3}, {1}, {1, 2, 3}, {1, 2, 3}},
        {"no crew at all keeps the order", {0, 0}, {1, 2}, {}, {1, 2}},
    };
    for (const Case& c : cases) {
        // The party starts with ids that are in no case, so anything left over from before the
        // call would be seen.
        std::vector<uint32_t> party{9, 9};
        std::vector<uint32_t> order = c.orderBefore;
        StoreCrewOrder(c.rows, party, order);
        EXPECT_EQ(party, c.party) << c.name;
        EXPECT_EQ(order, c.orderAfter) << c.name;
    }
}

TEST_F(LoadoutRulesTest, TheFirstGapOfTheRowsIsFound)
{
    struct Case
    {
        const char* name;
        LoadoutRows rows;
        size_t crewOwned;
        std::vector<Record> records;
        LoadoutGap::Kind gap;
        uint32_t crewId;
        float lockSeconds;
    };
    // Ava has a weapon and both utilities, which leaves the rifle as the only free item that fits
    // the crew's classes.
    const Record armedAva{kAva, kPistol, kMedkit, kVest, 0};
    // An empty place is reported before any missing item: with three places Bosun has no weapon
    // while the rifle is free, yet the gap is the crew. An item counts as missing only if a
    // fitting one is free, so Bosun's empty utility slots are no gap while Ava carries both
    // utilities. When the vest is free, both members have room for it and the first row, Ava, is
    // named.
    const Case cases[] = {
        {"an empty place with crew to spare", {kAva, 0}, 3, {armedAva}, LoadoutGap::kMissingCrew, 0, 0.0f},
        {"an empty place with the whole crew placed",
         {kAva, kBosun, 0},
         2,
         {armedAva},
         LoadoutGap::kMissingCrewMax,
         0,
         2.0f},
        {"three places, three crew members",
         {kAva, kBosun, 0},
         3,
         {armedAva},
         LoadoutGap::kMissingCrew,
         0,
         0.0f},
        {"a free weapon of the crew's class",
         {kAva, kBosun},
         3,
         {armedAva},
         LoadoutGap::kMissingWeapon,
         kBosun,
         0.0f},
        {"every fitting weapon and every utility carried",
         {kAva, kBosun},
         3,
         {armedAva, {kBosun, kRifle, 0, 0, 0}, {kNova, 0, 0, 0, 0}},
         LoadoutGap::kNone,
         0,
         0.0f},
        {"a free utility",
         {kAva, kBosun},
         3,
         {{kAva, kPistol, kMedkit, 0, 0}, {kBosun, kRifle, 0, 0, 0}},
         LoadoutGap::kMissingUtility,
         kAva,
         0.0f},
        {"complete", {kAva}, 3, {armedAva}, LoadoutGap::kNone, 0, 0.0f},
    };
    for (const Case& c : cases) {
        ItemCollection items = Collection(c.records);
        // Cuts the crew from the end, so an owned count of 2 leaves out Nova. Two members for
        // three places give the lock of 2 seconds, three members for three places give none.
        items.Crew.Entries.resize(c.crewOwned);
        // The callback supplies the weapon classes for a crew id; here every member gets the same
        // ones.
        const LoadoutGap gap = FindLoadoutGap(items, c.rows, [](uint32_t) { return CrewClasses(); });
        EXPECT_EQ(gap.kind, c.gap) << c.name;
        EXPECT_EQ(gap.crewId, c.crewId) << c.name;
        EXPECT_EQ(ConfirmLockSeconds(items, c.rows), c.lockSeconds) << c.name;
    }
}

TEST_F(LoadoutRulesTest, NewItemsAreReportedForTheSlotsTheyFit)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> newItems;
        bool newCrew;
        bool newHat;
        std::array<bool, 5> expected;
    };
    // The expected flags are indexed by slot: crew, weapon, utility 1, utility 2, hat. The new
    // launcher sets none of them, because a weapon nobody in this crew can use should not draw
    // attention to the weapon slot.
    const Case cases[] = {
        {"nothing new", {}, false, false, {false, false, false, false, false}},
        {"a weapon of the crew's class", {kRifle}, false, false, {false, true, false, false, false}},
        {"a weapon of another class", {kLauncher}, false, false, {false, false, false, false, false}},
        {"a utility fits both utility slots", {kMedkit}, false, false, {false, false, true, true, false}},
        {"a crew member and a hat", {}, true, true, {true, false, false, false, true}},
    };
    for (const Case& c : cases) {
        ItemCollection items = Collection({});
        items.Inventory.NewIds.insert(c.newItems.begin(), c.newItems.end());
        if (c.newCrew)
            items.Crew.NewIds.insert(kNova);
        if (c.newHat)
            items.Hats.NewIds.insert(kBowler);
        // All five slots are asked in each case, so a mark that shows up on a slot the item does
        // not fit fails as well.
        for (int32_t slot = 0; slot < kSlotCount; ++slot)
            EXPECT_EQ(HasNewItemFor(items, CrewClasses(), slot), c.expected[size_t(slot)])
                << c.name << ", slot " << slot;
    }
}

} // namespace
} // namespace vek
