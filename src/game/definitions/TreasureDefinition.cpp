/*
 * Owns the single treasure table and hands it out by non-const reference, so callers can change it
 * too.
 */
#include "game/definitions/TreasureDefinition.h"

namespace vek {
namespace {

DefinitionTable<TreasureDefinition> g_table("TreasureDefinitions", "Treasure", "Name",
                                            "Definitions/treasure.xml", 3);

} // namespace

DefinitionTable<TreasureDefinition>& TreasureDefinition::GetTable()
{
    return g_table;
}

} // namespace vek
