/*
 * Resolves which weapon an actor fights with, how much ammunition that gives it, and refills its
 * hit points. A weapon name set for the current action wins over the actor's own, and the
 * ammunition count builds on that same lookup. A name without a definition yields null and is
 * logged once, because names already reported stay in a set.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/world/entities/Actor.h"

#include <cmath>

namespace vek {

const WeaponDefinition* ActorSimulator::GetWeaponDefinition(const Actor& actor)
{
    const const_string_ref name = HasWeaponOverride(actor) ? actor.ActionWeapon : actor.Weapon;
    const WeaponDefinition* weapon = WeaponDefinition::GetTable().FindRecord(name);
    // Content may name a weapon the table lacks; the actor then fights unarmed.
    if (!weapon && m_missingWeapons.insert(name).second)
        LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                        "Battle: no weapon definition '" + name.str() + "'");
    return weapon;
}

bool ActorSimulator::HasWeaponOverride(const Actor& actor) const
{
    return !actor.ActionWeapon.empty();
}

int32_t ActorSimulator::GetAmmo(const Actor& actor)
{
    const WeaponDefinition* weapon = GetWeaponDefinition(actor);
    const int32_t ammo = weapon ? weapon->Ammo : 0;
    if (HasWeaponOverride(actor))
        return ammo;
    // Only the actor's own weapon is scaled, with halves rounded away from zero: 5 rounds times
    // 1.5 is 7.5 and gives 8, before both additions.
    const float scaled = float(ammo) * actor.ActorDef->properties.GetFloat("MultiplyAmmo", 1.0f);
    const int32_t rounded = int32_t(scaled > 0.0f ? std::floor(scaled + 0.5f) : std::ceil(scaled - 0.5f));
    return rounded + actor.ActorDef->properties.GetInt("AddAmmo", 0) + actor.Properties.GetInt("AddAmmo", 0);
}

void ActorSimulator::RestoreHitPoints(Actor& actor)
{
    actor.HitPoints = actor.ActorDef->hitPoints;
}

} // namespace vek
