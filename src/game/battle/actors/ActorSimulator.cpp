#include "game/battle/actors/ActorSimulator.h"

#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

namespace vek {

ActorSimulator::ActorSimulator(Simulator& owner, World& world)
    : m_world(world), m_movement(owner, world), m_modifiers(owner, world), m_alerts(owner, world),
      m_knownTargets(owner, world), m_added(world.EntityAdded.Connect(this, &ActorSimulator::OnEntityAdded))
{
}

void ActorSimulator::OnEntityAdded(Entity& entity)
{
    if (entity.IsActor())
        m_movement.AttachToGraph(static_cast<Actor&>(entity));
}

void ActorSimulator::SetWeapon(Actor& actor, const_string_ref weapon)
{
    actor.Weapon = weapon;
}

void ActorSimulator::SetHat(Actor& actor, const_string_ref hat)
{
    actor.Hat = hat;
}

void ActorSimulator::UnlockHat(const_string_ref hat)
{
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    items.AddUnique(items.Hats, hat.view());
}

} // namespace vek
