#pragma once

#include "game/session/campaign/ItemCollection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// What the inventory is sorted by, beside the name.
struct InventorySortKey
{
    // Weapon 3, utility 2, treasure 1, anything else 0: the higher first.
    int32_t kind = 0;
    // A weapon's "SortTier"; 0 for the other kinds.
    int32_t tier = 0;
    // Rarity type + 4 x rarity tier.
    int32_t rarity = 0;
};

// The key of an item by its definition's name, from the program's item tables.
InventorySortKey FindInventorySortKey(const std::string& name);

// Weapons before utilities before treasure; then by sort tier, rarity score and name, each ascending. The
// id breaks the last tie, so equal items keep one order.
void SortInventory(std::vector<ItemPool::Entry>& entries);

} // namespace vek
