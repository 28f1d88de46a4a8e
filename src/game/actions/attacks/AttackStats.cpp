/*
 * Computes an attack's damage figures and, separately, turns an actor's aim towards its target
 * angle. GetAttackStats takes the base from the weapon or from the actor's named record, and
 * GetModifiedAttackStats stacks the actor's modifiers for that name on top of it. StepAimAngle is
 * meant to be called repeatedly and returns true once the aim has arrived.
 */
#include "game/actions/attacks/AttackStats.h"

#include "engine/foundation/math/Angle.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vek {
namespace {

// Half away from zero.
int32_t RoundAway(float x)
{
    // 2.5 becomes 3 and -2.5 becomes -3.
    return int32_t(x > 0.0f ? std::floor(x + 0.5f) : std::ceil(x - 0.5f));
}

float WrapPositive(float angle)
{
    // fmod keeps the sign of its input, so -pi/2 stays negative and needs a full turn added to
    // become 3pi/2.
    const float wrapped = std::fmod(angle, kTwoPi);
    return wrapped < 0.0f ? wrapped + kTwoPi : wrapped;
}

} // namespace

void AttackStats::ApplyModifier(DamageInfo& stats, const DamageInfo& modifier, int32_t baseAmount,
                                int32_t baseExtra)
{
    // Multipliers work on the base, not on the running total: two of 1.5 on a base of 20 add 10
    // each and give 40, not 45. The crit and modifier factors below do compound.
    const float k = modifier.damageMultiplier - 1.0f;
    stats.amount += modifier.amount + RoundAway(float(baseAmount) * k);
    stats.amountExtra += modifier.amountExtra + RoundAway(float(baseExtra) * k);
    stats.damageRadius += modifier.damageRadius;
    stats.canCrit = stats.canCrit && modifier.canCrit;
    stats.critFactor *= modifier.critFactor;
    stats.critAmount += modifier.critAmount;
    stats.modifierFactor *= modifier.modifierFactor;
    stats.onHit.insert(stats.onHit.end(), modifier.onHit.begin(), modifier.onHit.end());
}

DamageInfo GetAttackStats(const Actor& actor, const_string_ref name)
{
    const ActorDefinition& definition = *actor.ActorDef;
    DamageInfo stats;
    int32_t override = definition.meleeDamageOverride;
    if (std::string_view(name.c_str()) == "Default") {
        const const_string_ref weapon = actor.Weapon.empty() ? definition.weapon : actor.Weapon;
        if (const auto found = WeaponDefinition::GetTable().Find(weapon))
            stats = found->Damage;
        override = definition.weaponDamageOverride;
    } else if (const auto found = definition.damageRecords.find(name);
               found != definition.damageRecords.end()) {
        stats = found->second;
    }
    // An override of 1 or more replaces the amount alone; the extra amount, radius and other
    // figures stay as found.
    if (override >= 1)
        stats.amount = override;
    return stats;
}

DamageInfo GetModifiedAttackStats(const Actor& actor, const_string_ref name)
{
    DamageInfo stats = GetAttackStats(actor, name);
    if (!Actor::CanUseWeaponAttacks(actor))
        return stats;
    const auto found = actor.DamageModifiers.find(name);
    if (found == actor.DamageModifiers.end())
        return stats;
    // Taken before the loop, because each modifier changes the running stats while its multiplier
    // must still see the unmodified figures.
    const int32_t baseAmount = stats.amount, baseExtra = stats.amountExtra;
    for (const Actor::DamageModifier& modifier : found->second)
        AttackStats::ApplyModifier(stats, modifier.Damage, baseAmount, baseExtra);
    return stats;
}

bool StepAimAngle(float step, Actor& actor)
{
    const float barrier = actor.ActorDef->simpleAimAngleBarrier;
    float turn = 0.0f;
    if (std::isinf(barrier)) {
        turn = AngleDifference(actor.AimAngle, actor.AimTargetAngle);
    } else {
        // Measured from the barrier, both angles lie in one turn, so the way between them never crosses it.
        const float from = barrier * kPi / 180.0f + actor.Facing.Angle();
        // With the barrier at 180 degrees and facing at 0, going from 170 to -170 means 10 - 350 =
        // -340: the long way round instead of 20 degrees across the barrier.
        turn = WrapPositive(actor.AimTargetAngle - from) - WrapPositive(actor.AimAngle - from);
    }
    // The speed is ten times the remaining turn, held between 2 and 8: 0.5 left gives 5. The lower
    // bound lets the aim arrive instead of creeping ever closer.
    const float stride = step * std::clamp(10.0f * std::abs(turn), 2.0f, 8.0f);
    if (std::abs(turn) < stride) {
        actor.AimAngle = actor.AimTargetAngle;
        return true;
    }
    actor.AimAngle += turn > 0.0f ? stride : -stride;
    return false;
}

} // namespace vek
