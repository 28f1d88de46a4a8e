/*
 * Orders inventory entries by a key looked up from each entry's name. The key is computed once per
 * entry and kept beside it, so the table lookups are not repeated during the comparisons, and the
 * sorted entries are then moved back into the caller's vector.
 */
#include "game/menus/inventory/InventorySort.h"

#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"

#include <algorithm>
#include <tuple>

namespace vek {
namespace {

int32_t RarityScore(const ItemDefinition& item)
{
    return item.GetRarity().Type + 4 * item.GetRarity().Tier;
}

} // namespace

InventorySortKey FindInventorySortKey(const std::string& name)
{
    if (const auto weapon = WeaponDefinition::GetTable().Find(name))
        return {3, weapon->SortTier, RarityScore(*weapon)};
    if (const auto utility = UtilityDefinition::GetTable().Find(name))
        return {2, 0, RarityScore(*utility)};
    if (const auto treasure = TreasureDefinition::GetTable().Find(name))
        return {1, 0, RarityScore(*treasure)};
    return {};
}

void SortInventory(std::vector<ItemPool::Entry>& entries)
{
    struct Keyed
    {
        InventorySortKey key;
        ItemPool::Entry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    // Braces evaluate from left to right, so the key is read from the name before the entry is
    // moved away.
    for (ItemPool::Entry& entry : entries)
        keyed.push_back({FindInventorySortKey(entry.Name), std::move(entry)});
    // Kind stands on the swapped side, which makes it alone descend: for weapon 3 against utility
    // 2 the test is 2 < 3, so the weapon comes first.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::forward_as_tuple(b.key.kind, a.key.tier, a.key.rarity, a.entry.Name, a.entry.Id) <
               std::forward_as_tuple(a.key.kind, b.key.tier, b.key.rarity, b.entry.Name, b.entry.Id);
    });
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = std::move(keyed[i].entry);
}

} // namespace vek
