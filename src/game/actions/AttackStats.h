#pragma once

#include <cstdint>

namespace vek {

class Actor;
struct DamageInfo;

// The damage an actor's attacks deal, after its modifiers.
class AttackStats
{
public:
    // Folds an attack modifier into the stats. Its multiplier scales the base amounts (those before any
    // modifier), so stacked multipliers add up rather than compound.
    static void ApplyModifier(DamageInfo& stats, const DamageInfo& modifier, int32_t baseAmount,
                              int32_t baseExtra);
};

// Turns the actor's shown aim towards its target aim by the step factor, never across its definition's
// angle barrier; true once it is there.
bool StepAimAngle(float step, Actor& actor);

} // namespace vek
