/*
 * Checks what the inventory menu is told to show, using a small campaign and the real definition
 * files. BuildInventoryListing takes the campaign, a mode, the context it was opened from and a
 * crew member, and answers with flags, a pool, the current id and a state or refusal for the
 * entries. The tests cover the flags first, then the entries, then the look of the crew and hat
 * lists. The last one checks SortInventory on a list of its own, apart from the campaign.
 */
#include "game/menus/inventory/InventoryListing.h"
#include "game/menus/inventory/InventorySort.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "game/session/campaign/Persistent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using L = InventoryListing;

// The definitions are loaded once for the suite, while each test gets a new campaign, so a change
// made to one campaign cannot reach the next test.
class InventoryListingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The file handler is given the bundle folder before the definitions are loaded.
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
    }

    // Ava on the mission with the pistol and the medkit, Bosun at home, Marlow new with nothing; a rifle, a
    // launcher, a vest and a bar of gold in store.
    void SetUp() override
    {
        m_campaign = std::make_shared<Persistent>();
        ItemCollection& items = m_campaign->Items;
        m_ava = items.AddName(items.Crew, "ava");
        m_bosun = items.AddName(items.Crew, "bosun");
        m_marlow = items.AddName(items.Crew, "marlow");
        m_pistol = items.AddName(items.Inventory, "pistol");
        m_rifle = items.AddName(items.Inventory, "burst_rifle");
        m_launcher = items.AddName(items.Inventory, "grenade_launcher");
        m_medkit = items.AddName(items.Inventory, "medkit");
        m_vest = items.AddName(items.Inventory, "plated_vest");
        m_gold = items.AddName(items.Inventory, "gold_bar");
        m_bowler = items.AddName(items.Hats, "bowler");
        // The fields are the crew member, the weapon, the two utilities and the hat, with 0 for an
        // empty slot. Marlow gets no loadout at all, which is a different case from Bosun's
        // loadout with an empty weapon slot.
        items.Loadouts.push_back({m_ava, m_pistol, m_medkit, 0, m_bowler});
        items.Loadouts.push_back({m_bosun, 0, 0, m_vest, 0});
        // Only Ava is in the party, so her things count as equipped for others, while Bosun's vest
        // does not.
        items.Party = {m_ava};
    }

    std::shared_ptr<Persistent> m_campaign;
    uint32_t m_ava = 0, m_bosun = 0, m_marlow = 0, m_pistol = 0, m_rifle = 0, m_launcher = 0, m_medkit = 0,
             m_vest = 0, m_gold = 0, m_bowler = 0;
};

// The context proposes the flags and the mode then takes some away. For crew and hats selling and
// sorting are dropped, so a slot keeps only choosing and the loot flow only the capacity check. An
// unknown context still sorts, but an unknown mode clears the flags whatever the context proposes.
TEST_F(InventoryListingTest, TheOpenerDecidesWhatMayBeDone)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        int32_t context;
        int32_t flags;
    };
    const Case cases[] = {
        {"items to sell", L::kAllItems, L::kOpenedToSell, L::kSell | L::kSort},
        {"a weapon slot", L::kWeapons, L::kOpenedForSlot, L::kChoose | L::kSell | L::kSort},
        {"items to look at", L::kAllItems, L::kOpenedToView, L::kSort},
        {"over capacity after a mission", L::kAllItems, L::kOpenedByLootFlow,
         L::kSell | L::kCapacityCheck | L::kSort},
        {"the crew slot keeps only choosing", L::kCrewMembers, L::kOpenedForSlot, L::kChoose},
        {"the hats slot keeps only choosing", L::kHats, L::kOpenedForSlot, L::kChoose},
        {"crew after a mission keep the capacity check", L::kCrewMembers, L::kOpenedByLootFlow,
         L::kCapacityCheck},
        {"an unknown context", L::kAllItems, 9, L::kSort},
        {"an unknown mode allows nothing", 6, L::kOpenedForSlot, 0},
        {"a negative mode allows nothing", -1, L::kOpenedToSell, 0},
    };
    for (const Case& c : cases) {
        const L listing = BuildInventoryListing(*m_campaign, c.mode, c.context, m_ava);
        EXPECT_EQ(listing.flags, c.flags) << c.name;
        // Even a mode that allows nothing has a pool, so a reader of the listing finds one to go
        // through.
        EXPECT_NE(listing.pool, nullptr) << c.name;
    }
}

// An entry's state depends on who is asking. The pistol is current for Ava, who holds it in the
// slot being filled, but equipped for Bosun, because a party member has it. State and error are
// independent: in Ava's weapon list the medkit is both equipped and refused.
TEST_F(InventoryListingTest, EntriesCarryTheirStateAndWhyTheyCannotBeChosen)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        uint32_t crewId;
        uint32_t current;
        // The name of the weapon that others are compared with. It falls back to the pistol when
        // the weapon slot is empty or the crew member has no loadout, and is empty in the modes
        // here that do not choose a weapon.
        std::string compare;
        // Only the ids named here are looked up; further entries in the listing are not checked.
        std::vector<std::pair<uint32_t, L::Entry>> entries;
    };
    const L::Entry none{};
    const L::Entry equipped{"", L::kStateEquipped};
    const std::vector<Case> cases = {
        {"Ava's weapon: another class and the non-weapons are refused",
         L::kWeapons,
         m_ava,
         m_pistol,
         "pistol",
         {{m_pistol, {"", L::kStateCurrent}},
          {m_rifle, none},
          {m_launcher, {"info_error_wrong_weapon_class", 0}},
          {m_medkit, {"info_error_not_a_weapon", L::kStateEquipped}},
          {m_gold, {"info_error_not_a_weapon", 0}}}},
        {"Bosun's empty weapon slot compares the default weapon",
         L::kWeapons,
         m_bosun,
         0,
         "pistol",
         {{m_pistol, {"", L::kStateEquipped}}, {m_rifle, none}}},
        {"Marlow, without a loadout yet, is refused the same",
         L::kWeapons,
         m_marlow,
         0,
         "pistol",
         {{m_launcher, {"info_error_wrong_weapon_class", 0}}, {m_gold, {"info_error_not_a_weapon", 0}}}},
        {"Marlow's utility without a loadout",
         L::kUtilities1,
         m_marlow,
         0,
         "",
         {{m_gold, {"info_error_not_a_utility", 0}}, {m_medkit, equipped}}},
        {"Bosun's second utility",
         L::kUtilities2,
         m_bosun,
         m_vest,
         "",
         {{m_vest, {"", L::kStateCurrent}},
          {m_medkit, equipped},
          {m_pistol, {"info_error_not_a_utility", 2}}}},
        {"all items mark the party's", L::kAllItems, 0, 0, "", {{m_medkit, equipped}, {m_vest, none}}},
        {"crew members on the mission",
         L::kCrewMembers,
         m_bosun,
         m_bosun,
         "",
         {{m_bosun, {"", L::kStateCurrent}}, {m_ava, equipped}}},
        {"Ava's hat", L::kHats, m_ava, m_bowler, "", {{m_bowler, {"", L::kStateCurrent}}}},
    };
    for (const Case& c : cases) {
        // The context stays the same throughout, as the flags have a test of their own.
        const L listing = BuildInventoryListing(*m_campaign, c.mode, L::kOpenedForSlot, c.crewId);
        EXPECT_EQ(listing.currentId, c.current) << c.name;
        EXPECT_EQ(listing.compareName, c.compare) << c.name;
        for (const auto& [id, expected] : c.entries) {
            const L::Entry* entry = listing.Find(id);
            // A missing entry ends the whole test, since the lines below read through the pointer;
            // the later cases are then not run.
            ASSERT_NE(entry, nullptr) << c.name << ", id " << id;
            EXPECT_EQ(entry->error, expected.error) << c.name << ", id " << id;
            EXPECT_EQ(entry->state, expected.state) << c.name << ", id " << id;
        }
    }
}

TEST_F(InventoryListingTest, TheCrewListHasItsOwnGridAndHeader)
{
    const L crew = BuildInventoryListing(*m_campaign, L::kCrewMembers, L::kOpenedForSlot, m_ava);
    // This compares addresses: the listing points at the campaign's own pool and not at a copy, so
    // the campaign has to outlive the listing.
    EXPECT_EQ(crew.pool, &m_campaign->Items.Crew);
    EXPECT_EQ(crew.buttonKind, L::kButtonPortrait);
    EXPECT_EQ(crew.headerId, "menu_items_character");
    EXPECT_EQ(crew.cell, (fpVector2{180.0f, 180.0f}));
    const L hats = BuildInventoryListing(*m_campaign, L::kHats, L::kOpenedForSlot, m_ava);
    EXPECT_EQ(hats.pool, &m_campaign->Items.Hats);
    EXPECT_EQ(hats.headerId, "menu_items_hats");
    EXPECT_EQ(hats.buttonKind, L::kButtonPlain);
}

// Each key only decides between entries that are equal on the ones before it. The burst rifle
// comes last of the weapons because its tier of 1 outranks rarity, and the rarities -4, 8 and 14
// order the others. The launcher and the pistols tie at -4 and go by name, and the two pistols by
// id, 4 before 9.
TEST_F(InventoryListingTest, SortingPutsWeaponsFirstThenTierRarityNameAndId)
{
    std::vector<ItemPool::Entry> entries = {
        {1, "gold_bar"},    {2, "medkit"},     {3, "scatter_gun"},       {4, "pistol"},
        {5, "burst_rifle"}, {6, "rail_rifle"}, {7, "plated_vest"},       {8, "bowler"},
        {9, "pistol"},      {10, "gold_bar"},  {11, "grenade_launcher"},
    };
    // Rarity scores: the scatter gun 8, the rail rifle 14, the rest -4 (common, no tier); the burst rifle
    // has sort tier 1.
    std::reverse(entries.begin(), entries.end());
    // The list was reversed beforehand, so pistol 9 stands before pistol 4 and gold bar 10 before
    // 1. A sort that ignored the ids and left equal names in place would fail.
    SortInventory(entries);
    // Pairs compare by value, which lets one check cover both the ids and the names in order.
    std::vector<std::pair<uint32_t, std::string>> order;
    for (const ItemPool::Entry& entry : entries)
        order.emplace_back(entry.Id, entry.Name);
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {11, "grenade_launcher"}, {4, "pistol"},      {9, "pistol"}, {3, "scatter_gun"},
        {6, "rail_rifle"},        {5, "burst_rifle"}, {2, "medkit"}, {7, "plated_vest"},
        {1, "gold_bar"},          {10, "gold_bar"},   {8, "bowler"},
    };
    EXPECT_EQ(order, expected);
}

} // namespace
} // namespace vek
