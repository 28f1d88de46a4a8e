/*
 * Takes a hit's damage off its target's hit points and reports the loss to the actor simulator if
 * the target is an actor; removing a depleted target is not done here.
 */
#include "game/battle/objects/GameObjectSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {

void GameObjectSimulator::ApplyHit(uint32_t targetId, const DamageInfo& damage, const HitSource&)
{
    GameObject* target = m_world.Registry.GameObjects.Find(targetId);
    if (!target || target->NoHitPoints)
        return;
    // Damage of 50 against 30 points takes 30, and a negative amount takes nothing.
    const int32_t taken = std::clamp(damage.amount, 0, target->HitPoints);
    target->HitPoints -= taken;
    if (taken > 0 && target->IsActor())
        m_owner.GetActorSimulator().OnActorHit(static_cast<Actor&>(*target), taken);
}

} // namespace vek
