#pragma once

#include <cstdint>

namespace vek {

class LootTableLookup;
struct Persistent;

// The price the inventory item of that id fetches: its loot cost times the game's sell factor, within
// 0..999999; 0 for an item the loot index does not know.
int32_t FindSalePrice(const Persistent& campaign, uint32_t id, const LootTableLookup& lookup);

// Sells the item: its price is added to the money, which stays within 0..999999, and the item leaves the
// loadouts and the pools. An item the loot index does not know goes for nothing. Returns the price.
int32_t SellInventoryItem(Persistent& campaign, uint32_t id, const LootTableLookup& lookup);

} // namespace vek
