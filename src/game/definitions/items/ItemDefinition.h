#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "game/definitions/items/Rarity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// One loot table an item can turn up in (a "Table" child of an item's "Loot").
struct LootTableSlot
{
    std::string table; // a loot table name chosen by the loot definitions' content groups
    int32_t tier = 0;
};

// An item's loot tables and shop terms (the "Loot" child of an item row).
struct ItemLootInfo
{
    std::vector<LootTableSlot> tables; // never inherited: every row gives its own
    int32_t cost = 0;
    int32_t reputation = 0;
    const_string_ref questRequired;
    bool buyOnce = false; // sold only once

    void Parse(const pugi::xml_node& loot);
};

// What every item kind (hats, loot, treasure, utilities, weapons) has. Code that may hold an item of any
// kind holds it as this.
class ItemDefinition : public DefinitionBase
{
public:
    ItemDefinition() = default;

    // Every item kind's row reader calls this first.
    void Parse(const pugi::xml_node& row) override;
    void PostLoad() override;

    // Name of the bundle definition the item belongs to.
    const_string_ref GetBundle() const { return m_bundle; }
    const_string_ref GetLocalizedNameId() const { return m_localizedNameId; }
    const_string_ref GetLocalizedDescriptionId() const { return m_localizedDescriptionId; }
    const_string_ref GetLocalizedClassId() const { return m_localizedClassId; }
    const_string_ref GetPortrait() const { return m_portrait; }
    // The item's rigid character, shown at `scale` in the world and `shopScale` in the shop.
    const_string_ref GetCharacter() const { return m_character; }
    float GetScale() const { return m_scale; }
    float GetShopScale() const { return m_shopScale; }
    const ItemLootInfo& GetLoot() const { return m_loot; }
    const Rarity& GetRarity() const { return m_rarity; }

private:
    const_string_ref m_bundle;
    const_string_ref m_localizedNameId;
    const_string_ref m_localizedDescriptionId;
    const_string_ref m_localizedClassId;
    const_string_ref m_portrait;
    const_string_ref m_character;
    float m_scale = 60.0f;
    float m_shopScale = 60.0f;
    ItemLootInfo m_loot;
    Rarity m_rarity;
};

} // namespace vek
