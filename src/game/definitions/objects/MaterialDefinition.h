#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <string_view>
#include <unordered_map>

namespace vek {

// What a surface or object is made of, as far as the battle needs it ("Definitions/materials.xml", stage
// 3). The effect maps are keyed by the damage material type of a hit (DamageInfo::damageMaterialType).
class MaterialDefinition : public DefinitionBase_AutoDecl<MaterialDefinition>
{
public:
    using EffectMap = std::unordered_map<const_string_ref, const_string_ref>;

    MaterialDefinition();

    static DefinitionTable<MaterialDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // The effect for that damage material type, "" when the material has none.
    const_string_ref GetHitEffect(std::string_view damageMaterialType) const;
    const_string_ref GetBounceEffect(std::string_view damageMaterialType) const;

    bool stopsProjectiles = true;
    const_string_ref destroyedEffect;
    const_string_ref walkEffect;
    const_string_ref walkSound;
    const_string_ref landEffect;
    EffectMap hitEffects;    // a row adds to or replaces its template's entries
    EffectMap bounceEffects; // the same
};

} // namespace vek
