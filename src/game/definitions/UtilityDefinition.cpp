/*
 * Keeps the one table of utility items, filled in stage 3, and gives callers mutable access to it.
 */
#include "game/definitions/UtilityDefinition.h"

namespace vek {
namespace {

DefinitionTable<UtilityDefinition> g_table("UtilityDefinitions", "Utility", "Name",
                                           "Definitions/utilities.xml", 3);

} // namespace

DefinitionTable<UtilityDefinition>& UtilityDefinition::GetTable()
{
    return g_table;
}

} // namespace vek
