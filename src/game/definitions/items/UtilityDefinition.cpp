#include "game/definitions/items/UtilityDefinition.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<UtilityDefinition> g_table("UtilityDefinitions", "Utility", "Name",
                                           "Definitions/utilities.xml", 3);

} // namespace

const DefinitionTable<UtilityDefinition>& UtilityDefinition::GetTable()
{
    return g_table;
}

void UtilityDefinition::Parse(const pugi::xml_node& row)
{
    ItemDefinition::Parse(row);
    Changes.Parse(row, GetName().view());
}

} // namespace vek
