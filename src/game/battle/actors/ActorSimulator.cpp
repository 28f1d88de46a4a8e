#include "game/battle/actors/ActorSimulator.h"

#include "game/definitions/actors/ActorDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

namespace vek {

ActorSimulator::ActorSimulator(Simulator& owner, World& world)
    : m_world(world), m_movement(owner, world), m_modifiers(owner, world), m_actions(owner, world),
      m_alerts(owner, world), m_added(world.EntityAdded.Connect(this, &ActorSimulator::OnEntityAdded))
{
}

void ActorSimulator::OnEntityAdded(Entity& entity)
{
    if (!entity.IsActor())
        return;
    Actor& actor = static_cast<Actor&>(entity);
    m_movement.AttachToGraph(actor);
    if (IsPlayerControlled(actor))
        actor.Active = true;
    // A loaded actor brings its actions, perks and hit points from the saved battle.
    const bool fresh = actor.InsertionState == 0;
    if (fresh) {
        for (const const_string_ref& name : actor.ActorDef->actions)
            m_actions.GrantDefaultAction(actor, name);
        RebuildActorPerks(actor);
    }
    RebuildActorActions(actor);
    if (fresh)
        RestoreHitPoints(actor);
}

bool ActorSimulator::IsPlayerControlled(const Actor& actor) const
{
    return actor.Faction.view() == m_world.PlayerFaction;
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
