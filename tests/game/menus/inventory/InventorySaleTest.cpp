/*
 * Checks that selling an inventory item pays its sell value, takes the item out of the inventory
 * and clears the slot that carried it. Each case starts from a fresh campaign in which one crew
 * member carries two items, asks for the price, then sells, so that both answers are held against
 * the same number.
 */
#include "game/menus/inventory/InventorySale.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "game/definitions/items/LootTableLookup.h"
#include "game/session/campaign/Persistent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vek {
namespace {

class InventorySaleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
    }
};

TEST_F(InventorySaleTest, ASalePaysTheSellValueAndTakesTheItemFromItsCarrier)
{
    LootTableLookup lookup;
    lookup.Build();
    struct Case
    {
        const char* name;
        std::string item;
        int32_t moneyBefore;
        int32_t price;
        int32_t moneyAfter;
    };
    // The 40 comes from a cost of 80 at 0.5, and the 150 from a cost of 1200 at 0.125.
    const Case cases[] = {
        // The sample sell factors: 0.5, and 0.125 for rare items.
        {"a common item sells for half its cost", "pistol", 100, 40, 140},
        {"a rare one for an eighth", "rail_rifle", 100, 150, 250},
        {"an item without a cost for nothing", "burst_rifle", 100, 0, 100},
        {"an item the loot index does not know for nothing", "no_such_item", 100, 0, 100},
        {"the money stops at its maximum", "rail_rifle", 999900, 150, 999999},
    };
    for (const Case& c : cases) {
        auto campaign = std::make_shared<Persistent>();
        ItemCollection& items = campaign->Items;
        const uint32_t ava = items.AddName(items.Crew, "ava");
        const uint32_t sold = items.AddName(items.Inventory, c.item);
        const uint32_t kept = items.AddName(items.Inventory, "medkit");
        items.Loadouts.push_back({ava, sold, kept, 0, 0});
        campaign->Money = c.moneyBefore;
        EXPECT_EQ(FindSalePrice(*campaign, sold, lookup), c.price) << c.name;
        // The full price is returned even when the money is capped: 999900 + 150 would be 1000050,
        // so the campaign ends at 999999 while the result is still 150.
        EXPECT_EQ(SellInventoryItem(*campaign, sold, lookup), c.price) << c.name;
        EXPECT_EQ(campaign->Money, c.moneyAfter) << c.name;
        EXPECT_FALSE(ItemCollection::ContainsId(items.Inventory, sold)) << c.name;
        EXPECT_TRUE(ItemCollection::ContainsId(items.Inventory, kept)) << c.name;
        EXPECT_EQ(items.Loadouts[0].Weapon, 0u) << c.name;
        EXPECT_EQ(items.Loadouts[0].Utility1, kept) << c.name;
    }
}

} // namespace
} // namespace vek
