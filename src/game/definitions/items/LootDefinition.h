#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/items/ItemDefinition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// One weighted choice of a loot table within a content group.
struct LootTableChoice
{
    std::string name; // a loot table; empty: nothing
    float weight = 0.0f;
    int32_t tierBias = 0;
    // The tiers below and above the target tier that the drop-chance report spreads the choice over.
    int32_t tierMinRange = 10000;
    int32_t tierMaxRange = 10000;
};

using LootContentGroup = std::vector<LootTableChoice>;
using LootContent = std::vector<LootContentGroup>;

// What a pickup, a crate or a reward gives ("Definitions/loot.xml", stage 3): money, crew, a quest,
// inventory slots and items drawn from loot tables.
class LootDefinition : public ItemDefinition
{
public:
    static DefinitionTable<LootDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    int32_t money = 0;
    int32_t crew = 0;
    const_string_ref quest;
    int32_t inventorySlots = 0;
    bool container = false;
    LootContent lootContent;
    LootContent fallbackContent; // drawn from when the loot content gives nothing
};

} // namespace vek
