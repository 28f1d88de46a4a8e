#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <unordered_map>

namespace vek {

// A kind of damage ("Definitions/damagetypes.xml", stage 3): how much it does to each armour type.
class DamageTypeDefinition : public DefinitionBase_AutoDecl<DamageTypeDefinition>
{
public:
    static DefinitionTable<DamageTypeDefinition>& GetTable();

    // "Multiplier" children replace the entries of their armour types; inherited ones stay otherwise.
    void Parse(const pugi::xml_node& row) override;

    // The multiplier against that armour type; 1.0 for a type the row does not name.
    float GetMultiplier(const_string_ref armorType) const;
    float GetFriendlyFireMultiplier() const { return m_friendlyFireMultiplier; }

private:
    std::unordered_map<const_string_ref, float> m_multipliers;
    float m_friendlyFireMultiplier = 1.0f;
};

} // namespace vek
