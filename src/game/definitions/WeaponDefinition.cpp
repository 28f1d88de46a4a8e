/*
 * Keeps the one table of weapons, filled in stage 3, and gives callers mutable access to it.
 */
#include "game/definitions/WeaponDefinition.h"

namespace vek {
namespace {

DefinitionTable<WeaponDefinition> g_table("WeaponDefinitions", "Weapon", "Name", "Definitions/weapons.xml",
                                          3);

} // namespace

DefinitionTable<WeaponDefinition>& WeaponDefinition::GetTable()
{
    return g_table;
}

} // namespace vek
