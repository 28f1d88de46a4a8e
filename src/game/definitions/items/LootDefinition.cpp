/*
 * Keeps the table of loot and reads a loot row: the common item values first, then money, crew,
 * slots and quest, then the two contents through one shared helper. Single values fall back to
 * what is held, while a content is replaced as a whole or kept as a whole.
 */
#include "game/definitions/items/LootDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

DefinitionTable<LootDefinition> g_table("LootDefinitions", "Loot", "Name", "Definitions/loot.xml", 3);

// A present element replaces the content, one group per "Tables" child.
void ReadContent(const pugi::xml_node& element, LootContent& content)
{
    if (!element)
        return;
    // A present element without "Tables" children therefore leaves the content empty, which lets a
    // row drop groups it would otherwise keep.
    content.clear();
    for (const pugi::xml_node tables : element.children("Tables")) {
        LootContentGroup& group = content.emplace_back();
        for (const pugi::xml_node table : tables.children("Table")) {
            // Each choice starts from the defaults of its struct, so one without "Weight" weighs 0
            // and one without ranges reaches 10000 tiers either way.
            LootTableChoice& choice = group.emplace_back();
            choice.name = GetRequiredAttribute(table, "Name").value();
            choice.weight = ReadAttributeFloat(table, "Weight", choice.weight);
            choice.tierBias = ReadAttributeInt(table, "TierBias", choice.tierBias);
            choice.tierMinRange = ReadAttributeInt(table, "TierMinRange", choice.tierMinRange);
            choice.tierMaxRange = ReadAttributeInt(table, "TierMaxRange", choice.tierMaxRange);
        }
    }
}

} // namespace

DefinitionTable<LootDefinition>& LootDefinition::GetTable()
{
    return g_table;
}

void LootDefinition::Parse(const pugi::xml_node& row)
{
    ItemDefinition::Parse(row);
    money = ReadChildInt(row, "Money", money);
    crew = ReadChildInt(row, "Crew", crew);
    inventorySlots = ReadChildInt(row, "InventorySlots", inventorySlots);
    quest = ReadChildName(row, "Quest", quest);
    container = ReadChildBool(row, "Container", container);
    ReadContent(row.child("LootContent"), lootContent);
    ReadContent(row.child("FallbackContent"), fallbackContent);
}

} // namespace vek
