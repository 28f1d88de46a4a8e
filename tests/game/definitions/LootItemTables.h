/*
 * Builds the five tables that a loot lookup reads from XML rows given as strings, so that a test
 * can index items without the sample bundle. Row strings left out give tables without rows.
 */
#pragma once

#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/items/LootTableLookup.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"

#include "RowTable.h"

#include <string>

namespace vek::test {

// The five item tables of the loot lookup, each from its own rows.
struct LootItemTables
{
    // Each member points the file handler at its own folder and loads at once, so the tables do
    // not disturb one another. Afterwards the handler is left at the folder of `hats`, the last
    // member built.
    explicit LootItemTables(const std::string& lootRows, const std::string& weaponRows = "",
                            const std::string& utilityRows = "", const std::string& treasureRows = "",
                            const std::string& hatRows = "")
        : loot("LootDefinitions", "Loot", lootRows), weapons("WeaponDefinitions", "Weapon", weaponRows),
          utilities("UtilityDefinitions", "Utility", utilityRows),
          treasure("TreasureDefinitions", "Treasure", treasureRows), hats("HatDefinitions", "Hat", hatRows)
    {
    }

    LootTableLookup::Sources Sources() const
    {
        // These are addresses of members, so this object must outlive any lookup that uses them.
        return {&loot.Table(), &weapons.Table(), &utilities.Table(), &treasure.Table(), &hats.Table()};
    }

    RowTable<LootDefinition> loot;
    RowTable<WeaponDefinition> weapons;
    RowTable<UtilityDefinition> utilities;
    RowTable<TreasureDefinition> treasure;
    RowTable<HatDefinition> hats;
};

} // namespace vek::test
