/*
 * Defines the hat table and reads a row onto its record, passing the current probability as the
 * fallback so that a row without that element keeps the value the record already holds.
 */
#include "game/definitions/items/RareHatDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<RareHatDefinition> g_table("RareHatDefinitions", "RareHat", "Name",
                                           "Definitions/rare_hats.xml", 3);

} // namespace

const DefinitionTable<RareHatDefinition>& RareHatDefinition::GetTable()
{
    return g_table;
}

void RareHatDefinition::Parse(const pugi::xml_node& row)
{
    Probability = ReadChildFloat(row, "Probability", Probability);
    ReadChildNameList(row, Hats, "Hats", "Hat");
}

} // namespace vek
