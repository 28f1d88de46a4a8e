#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "game/definitions/actors/DamageInfo.h"

#include <cstdint>

namespace vek {

class Actor;

// The damage an actor's attacks deal, after its modifiers.
class AttackStats
{
public:
    // Folds an attack modifier into the stats. Its multiplier scales the base amounts (those before any
    // modifier), so stacked multipliers add up rather than compound.
    static void ApplyModifier(DamageInfo& stats, const DamageInfo& modifier, int32_t baseAmount,
                              int32_t baseExtra);
};

// The actor's attack of that name before its modifiers: "Default" is the weapon's shot, any other name the
// definition's own record (a default record when it has none). A chosen damage override replaces the
// amount.
DamageInfo GetAttackStats(const Actor& actor, const_string_ref name);

// The same with the actor's attack modifiers of that name folded in, in their order, while the actor may use
// them (Actor::CanUseWeaponAttacks).
DamageInfo GetModifiedAttackStats(const Actor& actor, const_string_ref name);

// Turns the actor's shown aim towards its target aim by the step factor, never across its definition's
// angle barrier; true once it is there.
bool StepAimAngle(float step, Actor& actor);

} // namespace vek
