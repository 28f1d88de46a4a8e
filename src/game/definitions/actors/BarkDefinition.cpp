/*
 * Keeps the table of bark rows and reads a row's chance, delay and priority.
 */
#include "game/definitions/actors/BarkDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<BarkDefinition> g_table("BarkDefinitions", "Bark", "Name", "Definitions/barks.xml", 3);

} // namespace

const DefinitionTable<BarkDefinition>& BarkDefinition::GetTable()
{
    return g_table;
}

void BarkDefinition::Parse(const pugi::xml_node& row)
{
    // The current value serves as the fallback, so an omitted child leaves it as it was.
    probability = ReadChildFloat(row, "Probability", probability);
    delay = ReadChildFloat(row, "Delay", delay);
    priority = ReadChildInt(row, "Priority", priority);
}

} // namespace vek
