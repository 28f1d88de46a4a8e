// The damage computation that hits and the aim preview share.
#include "engine/foundation/math/Random.h"
#include "game/battle/Simulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/BodyPartDefinition.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/actors/DamageTypeDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/InteractionType.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/mission/perks/PerkSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vek {
namespace {

// Multiplying a uint32_t by 65536 moves its low half into the high half, and the bits pushed out
// are dropped by unsigned wraparound.
constexpr uint32_t kSeedWordShift = 65536u;

// Half away from zero, once, into [0, 2^31 - 1]; what is not finite deals nothing.
int32_t RoundDamage(float damage)
{
    // This test has to come first, because NaN would pass both range checks below and reach the
    // integer cast, which is undefined for it.
    if (!std::isfinite(damage))
        return 0;
    // Working in double keeps the added half exact: in float, 0.49999997 + 0.5 would already
    // become 1. So 2.5 gives 3 and 0.4 gives 0.
    const double rounded = std::trunc(damage < 0.0f ? double(damage) - 0.5 : double(damage) + 0.5);
    if (rounded <= 0.0)
        return 0;
    constexpr double kMax = double(std::numeric_limits<int32_t>::max());
    return rounded >= kMax ? std::numeric_limits<int32_t>::max() : int32_t(rounded);
}

// The same target, seed and odds always give the same answer.
bool RollCritical(const GameObject& target, int32_t seed, float miss)
{
    const uint32_t value = target.RandomValue;
    const uint32_t word = uint32_t(seed);
    Random roll(value + word * kSeedWordShift, word + value * kSeedWordShift);
    // miss is the share of draws that are not critical: with 0.75, only draws below 0.25 are.
    return roll.NextFloat() < 1.0f - miss;
}

// A turret counts as folded in every animation state but "Aim", and ComputeDamage then rejects the
// hit.
bool IsFoldedTurret(const GameObject& target)
{
    return target.Definition->specialType == kSpecialTypeTurret && target.IsInAnimationState("Aim") == 0;
}

} // namespace

// Looks up the hit's damage type, falls back to the "Default" row, and scales the armor multiplier
// by the friendly fire factor when asked.
float GameObjectSimulator::GetDamageTypeMultiplier(const DamageInfo& hit, std::string_view armorType,
                                                   bool friendlyFire)
{
    const DefinitionTable<DamageTypeDefinition>& table = DamageTypeDefinition::GetTable();
    std::shared_ptr<const DamageTypeDefinition> type = table.Find(hit.damageType.view());
    if (!type)
        type = table.Find("Default");
    // Without either row the result is neutral, and the friendly fire factor is left out too.
    if (!type)
        return 1.0f;
    float multiplier = type->GetMultiplier(const_string_ref(armorType));
    if (friendlyFire)
        multiplier *= type->GetFriendlyFireMultiplier();
    return multiplier;
}

// Callers treat a null result as a hit on no particular part, with neutral factors.
const BodyPartDefinition* GameObjectSimulator::FindBodyPart(const GameObject& object,
                                                            std::string_view partName)
{
    return BodyPartDefinition::FindForPart(BodyPartDefinition::GetTable(), partName, object.IsActor());
}

// Runs the gates first, then builds the damage in float and rounds once at the end. Amount 10 with
// type multiplier 1.5 and part modifier 2 gives 30, a critical bonus of 5 makes 35, and a hurt
// multiplier of 0.5 makes 17.5, dealt as 18. When predicting, result is read as well as written:
// its taken flags stop a remainder point from being added twice across calls that share it.
bool GameObjectSimulator::ComputeDamage(uint32_t targetId, GameObject*& target, const DamageInfo& hit,
                                        const HitSource& source, int32_t seed, bool predicting,
                                        HitResult& result)
{
    target = m_world.Registry.GameObjects.Find(targetId);
    if (!target || target->RemovalState != 0 || target->NoHitPoints || !target->Definition)
        return false;
    Actor* targetActor = target->IsActor() ? static_cast<Actor*>(target) : nullptr;
    // The world calls a tile hidden by the fog of war clear.
    if (!(targetActor && targetActor->Active) && m_world.IsEntityTileClear(*target, false))
        return false;
    if (IsFoldedTurret(*target))
        return false;
    const bool playerSide = target->Faction.view() == std::string_view(m_world.PlayerFaction);
    if (playerSide && GetDebugFlags().invincible)
        return false;
    // Such objects answer a hit with an interaction instead of losing hit points. A prediction
    // must not set it off, and both cases return false.
    if (target->Definition->interactionType & kInteractionDamage) {
        if (!predicting)
            m_owner.GetInteractionSimulator().InteractWithForce(source.AttackerId, targetId,
                                                                kInteractionDamage, true, true);
        return false;
    }

    Actor* attacker = m_world.Registry.FindActor(source.AttackerId);
    // Only the player's faction hitting itself counts; other factions hitting their own get no
    // friendly fire factor.
    const bool friendlyFire = attacker && playerSide && attacker->Faction == target->Faction;
    float damage = float(hit.amount) * GetDamageTypeMultiplier(hit, target->ArmorType.view(), friendlyFire);

    bool forcedCritical = false;
    if (attacker) {
        // The remainder point is added only in predictions, and before the part modifier, so that
        // modifier scales it too.
        if (predicting && !result.RemainderTaken &&
            attacker->DamageRemainderGiven < attacker->DamageRemainder) {
            result.RemainderTaken = true;
            damage += 1.0f;
        }
        int32_t bonus = 0;
        m_owner.GetPerkSimulator().ApplyFlankerCrit(*attacker, *target, hit, source, predicting, bonus,
                                                    forcedCritical, result.Perks);
        if (bonus != 0) {
            damage += float(bonus);
            result.PerkBonus = true;
        }
    }

    const BodyPartDefinition* part = FindBodyPart(*target, source.PartName);
    damage *= part ? part->damageModifier : 1.0f;

    bool critical = forcedCritical;
    // A critical forced by the perk skips both the canCrit flags and the roll.
    if (!critical) {
        // The factors multiply the chance to miss, so smaller values mean more criticals: 0.8 for
        // the hit and 0.5 for the part give 0.4, and draws below 0.6 succeed.
        const float miss = hit.critFactor * (part ? part->critFactor : 1.0f);
        const bool canCrit = hit.canCrit && (!part || part->canCrit);
        critical = canCrit && miss < 1.0f && RollCritical(*target, seed, miss);
    }
    if (critical) {
        // The bonus joins after the part modifier, so the part does not scale it, while the
        // factors below do.
        float bonus = float(hit.critAmount);
        if (predicting && attacker && !result.CriticalRemainderTaken &&
            attacker->CritRemainderGiven < attacker->CritRemainder) {
            result.CriticalRemainderTaken = true;
            bonus += 1.0f;
        }
        // A critical hit that adds nothing is no critical hit.
        critical = bonus >= 1.0f;
        if (critical)
            damage += bonus;
    }
    result.Critical = critical;

    // The factor cannot push a hit of 1 or more below 1: 10 at 0.05 would be 0.5 and becomes 1. A
    // hit of 0 stays 0.
    if (source.DamageFactor != 1.0f)
        damage = std::max(damage * source.DamageFactor, std::min(damage, 1.0f));
    if (targetActor && targetActor->ActorDef) {
        const float hurt = targetActor->ActorDef->hurtMultiplier;
        damage *= hurt;
        // Ineffective also blocks the direct kill below and, in ApplyHit, the modifiers.
        if (hurt == 0.0f)
            result.Ineffective = true;
    }
    // A direct kill replaces all the damage computed so far with the hit points the target has
    // left.
    if (target->Definition->canBeDirectKilled && hit.canDirectKill && !result.Ineffective)
        damage = float(target->HitPoints);
    result.Damage = RoundDamage(damage);
    return true;
}

bool GameObjectSimulator::PredictHitDamage(uint32_t targetId, const DamageInfo& hit, const HitSource& source,
                                           int32_t seed, HitResult& result)
{
    GameObject* target = nullptr;
    if (!ComputeDamage(targetId, target, hit, source, seed, true, result))
        return false;
    // The damage number stays as computed; the flag tells the caller that a floor above zero keeps
    // this target from being depleted.
    if (target->Definition->hitPointsMin > 0)
        result.Ineffective = true;
    return true;
}

} // namespace vek
