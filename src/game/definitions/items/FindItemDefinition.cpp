/*
 * Looks an item up by name across the tables of the separate item kinds and returns it as their
 * common base. The tables are asked in a fixed order and the first hit wins. The result is a bare
 * pointer that keeps nothing alive.
 */
#include "game/definitions/items/FindItemDefinition.h"

#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"

namespace vek {

const ItemDefinition* FindCarriedItem(const std::string& name)
{
    // The order matters for a name used by two kinds: a weapon hides a hat of the same name, and
    // any carried item hides such a loot item.
    if (const auto weapon = WeaponDefinition::GetTable().Find(name))
        return weapon.get();
    if (const auto utility = UtilityDefinition::GetTable().Find(name))
        return utility.get();
    if (const auto treasure = TreasureDefinition::GetTable().Find(name))
        return treasure.get();
    if (const auto hat = HatDefinition::GetTable().Find(name))
        return hat.get();
    return nullptr;
}

const ItemDefinition* FindAnyItem(const std::string& name)
{
    if (const ItemDefinition* carried = FindCarriedItem(name))
        return carried;
    const auto loot = LootDefinition::GetTable().Find(name);
    return loot.get();
}

} // namespace vek
