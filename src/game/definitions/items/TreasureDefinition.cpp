#include "game/definitions/items/TreasureDefinition.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<TreasureDefinition> g_table("TreasureDefinitions", "Treasure", "Name",
                                            "Definitions/treasure.xml", 3);

} // namespace

const DefinitionTable<TreasureDefinition>& TreasureDefinition::GetTable()
{
    return g_table;
}

} // namespace vek
