/*
 * Reads damage multipliers per armour type and answers lookups by armour type, with a separate
 * factor for friendly fire.
 */
#include "game/definitions/actors/DamageTypeDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

DefinitionTable<DamageTypeDefinition> g_table("DamageTypes", "DamageType", "Name",
                                              "Definitions/damagetypes.xml", 3);

} // namespace

DefinitionTable<DamageTypeDefinition>& DamageTypeDefinition::GetTable()
{
    return g_table;
}

void DamageTypeDefinition::Parse(const pugi::xml_node& row)
{
    for (const pugi::xml_node multiplier : row.children("Multiplier")) {
        const const_string_ref armorType(GetRequiredAttribute(multiplier, "AgainstArmorType").value());
        // Assignment overwrites, so when a row names an armour type twice the later Value wins.
        m_multipliers[armorType] = GetRequiredAttributeFloat(multiplier, "Value");
    }
    m_friendlyFireMultiplier = ReadChildFloat(row, "FriendlyFireMultiplier", m_friendlyFireMultiplier);
}

float DamageTypeDefinition::GetMultiplier(const_string_ref armorType) const
{
    // Uses find because indexing would insert a 0 entry for an unknown type, and is not possible
    // in a const method.
    const auto found = m_multipliers.find(armorType);
    return found == m_multipliers.end() ? 1.0f : found->second;
}

} // namespace vek
