/*
 * Keeps the table of hats and reads a hat from its row, first the values common to items, then
 * those of hats alone.
 */
#include "game/definitions/items/HatDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

DefinitionTable<HatDefinition> g_table("HatDefinitions", "Hat", "Name", "Definitions/hats.xml", 3);

} // namespace

DefinitionTable<HatDefinition>& HatDefinition::GetTable()
{
    return g_table;
}

void HatDefinition::Parse(const pugi::xml_node& row)
{
    // The base keeps its members private, so bundle, portrait, rarity and loot can only be filled
    // through this call.
    ItemDefinition::Parse(row);
    m_commonHat = ReadChildName(row, "CommonHat", m_commonHat);
    ReadChildNameList(row, m_achievementWearCounters, "AchievementWearCounters", "Counter");
    ReadChildNameList(row, m_achievementGetCounters, "AchievementGetCounters", "Counter");
}

} // namespace vek
