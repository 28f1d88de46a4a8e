/*
 * Reads the values that the item kinds share from a row, leaving the loot terms to ItemLootInfo
 * and the rarity to Rarity. Single values fall back to what is held, while the list of loot tables
 * starts afresh with each row.
 */
#include "game/definitions/items/ItemDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {

void ItemLootInfo::Parse(const pugi::xml_node& loot)
{
    // ItemDefinition::Parse calls this even when the row has no "Loot" child. The tables are then
    // emptied, while cost, reputation and the other terms keep their values.
    tables.clear();
    cost = ReadAttributeInt(loot, "Cost", cost);
    reputation = ReadAttributeInt(loot, "Reputation", reputation);
    questRequired = ReadAttributeName(loot, "QuestRequired", questRequired);
    buyOnce = ReadAttributeBool(loot, "BuyOnce", buyOnce);
    for (const pugi::xml_node table : loot.children("Table")) {
        LootTableSlot& slot = tables.emplace_back();
        // The name is required, but the tier may be left out and is then 0.
        slot.table = GetRequiredAttribute(table, "Name").value();
        slot.tier = ReadAttributeInt(table, "Tier", slot.tier);
    }
}

void ItemDefinition::Parse(const pugi::xml_node& row)
{
    m_bundle = ReadChildName(row, "Bundle", m_bundle);
    m_localizedNameId = ReadChildName(row, "LocalizedNameId", m_localizedNameId);
    m_localizedDescriptionId = ReadChildName(row, "LocalizedDescriptionId", m_localizedDescriptionId);
    m_localizedClassId = ReadChildName(row, "LocalizedClassId", m_localizedClassId);
    m_portrait = ReadChildName(row, "Portrait", m_portrait);
    m_character = ReadChildName(row, "Character", m_character);
    // One element gives the character's name and, as attributes, both scales; a row without it
    // keeps all three.
    const pugi::xml_node character = row.child("Character");
    m_scale = ReadAttributeFloat(character, "Scale", m_scale);
    m_shopScale = ReadAttributeFloat(character, "ShopScale", m_shopScale);
    m_rarity.Parse(row.child("Rarity"));
    m_loot.Parse(row.child("Loot"));
}

void ItemDefinition::PostLoad() {}

} // namespace vek
