/*
 * Works out the damage of an actor's named attack and folds modifiers into such damage.
 * GetAttackStats gives the values before modifiers, and its amounts can serve as the base amounts
 * ApplyModifier expects.
 */
#include "game/actions/AttackStats.h"

#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/world/entities/Actor.h"

#include <cmath>
#include <string_view>

namespace vek {
namespace {

// Half away from zero.
int32_t RoundAway(float x)
{
    return int32_t(x > 0.0f ? std::floor(x + 0.5f) : std::ceil(x - 0.5f));
}

} // namespace

void AttackStats::ApplyModifier(DamageInfo& stats, const DamageInfo& modifier, int32_t baseAmount,
                                int32_t baseExtra)
{
    // Only the part above 1 is added: with a base of 10, two multipliers of 1.5 add 5 each and
    // give 20, not 22.5.
    const float k = modifier.damageMultiplier - 1.0f;
    stats.amount += modifier.amount + RoundAway(float(baseAmount) * k);
    stats.amountExtra += modifier.amountExtra + RoundAway(float(baseExtra) * k);
    stats.damageRadius += modifier.damageRadius;
    // One modifier that forbids critical hits is enough, and no later one can allow them again.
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
    // The melee override holds for each name but "Default", even when no damage record is found.
    int32_t override = definition.meleeDamageOverride;
    if (std::string_view(name.c_str()) == "Default") {
        // The actor's own weapon goes before the one in its definition.
        const const_string_ref weapon = actor.Weapon.empty() ? definition.weapon : actor.Weapon;
        if (const auto found = WeaponDefinition::GetTable().Find(weapon))
            stats = found->Damage;
        override = definition.weaponDamageOverride;
    } else if (const auto found = definition.damageRecords.find(name);
               found != definition.damageRecords.end()) {
        stats = found->second;
    }
    // An override below 1 leaves the amount as it was found.
    if (override >= 1)
        stats.amount = override;
    return stats;
}

} // namespace vek
