#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vek {

// A modifier a hit applies to its target, with its chance.
struct DamageOnHit
{
    const_string_ref applyModifier; // a modifier definition; empty for none
    float applyModifierChance = 1.0f;
};

// How much damage something deals and how (held by actions, actors, personas, projectiles and weapons).
struct DamageInfo
{
    int32_t amount = 0;
    int32_t amountExtra = 0;
    float damageMultiplier = 1.0f;
    const_string_ref damageType;         // a damage type definition
    const_string_ref damageMaterialType; // the key of the hit and bounce effects of materials
    float damageRadius = 0.0f;
    bool damageRadiusFalloff = true;
    bool canDirectKill = false;
    bool canCrit = true;
    float critFactor = 1.0f; // one minus the written "CritFactor"
    int32_t critAmount = 0;
    float modifierFactor = 1.0f;
    bool displaySeparately = true;
    std::vector<DamageOnHit> onHit; // a row's entries follow those of its template

    // Reads the host's damage element onto the record; absent children keep their value. `rowName` names
    // the holding definition row in warnings.
    void Parse(const pugi::xml_node& element, std::string_view rowName = {});
};

} // namespace vek
