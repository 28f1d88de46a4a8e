/*
 * Prices an inventory item through the loot table and sells it, crediting the campaign's money and
 * taking the item out of its collection.
 */
#include "game/menus/inventory/InventorySale.h"

#include "game/definitions/items/LootTableLookup.h"
#include "game/menus/items/ItemStatisticsTexts.h"
#include "game/session/campaign/Persistent.h"

#include <algorithm>

namespace vek {

int32_t FindSalePrice(const Persistent& campaign, uint32_t id, const LootTableLookup& lookup)
{
    const LootTableEntry* entry = lookup.Find(ItemCollection::GetName(campaign.Items.Inventory, id));
    return entry->item ? GetItemSellValue(*entry->item) : 0;
}

int32_t SellInventoryItem(Persistent& campaign, uint32_t id, const LootTableLookup& lookup)
{
    const int32_t price = FindSalePrice(campaign, id, lookup);
    // The sum is taken in 64 bits so that the clamp sees its true value: 999990 plus a price of 50
    // is stored as 999999, and the full 50 is still returned.
    const int64_t money = int64_t(campaign.Money) + price;
    campaign.Money = static_cast<int32_t>(std::clamp<int64_t>(money, 0, Persistent::kMaxMoney));
    campaign.Items.RemoveItem(id);
    return price;
}

} // namespace vek
