/*
 * Reads gift rows into a shared table, where a name the row leaves out keeps its current value, so
 * a gift can take its outset or setting from a template.
 */
#include "game/definitions/campaign/GiftDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

DefinitionTable<GiftDefinition> g_table("GiftDefinitions", "Gift", "Name", "Definitions/gifts.xml", 3);

} // namespace

DefinitionTable<GiftDefinition>& GiftDefinition::GetTable()
{
    return g_table;
}

void GiftDefinition::Parse(const pugi::xml_node& row)
{
    additiveOutset = ReadChildName(row, "AdditiveOutset", additiveOutset);
    requiredSetting = ReadChildName(row, "RequiredSetting", requiredSetting);
}

} // namespace vek
