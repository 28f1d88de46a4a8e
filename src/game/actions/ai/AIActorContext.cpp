#include "game/actions/ai/AIActorContext.h"

#include "game/world/entities/Actor.h"

namespace vek {

AIActorContext AIActorContext::ForActor(Simulator& owner, World& world, Actor& actor)
{
    AIActorContext context;
    context.Owner = &owner;
    context.TheWorld = &world;
    context.TheActor = &actor;
    context.Position = actor.Body.GetPosition();
    context.Tile = actor.GetTilePosition();
    context.Moved = actor.Moved;
    context.ShotsFired = actor.ShotsFired;
    context.ActionsLeft = actor.ActionsLeft;
    context.MovementLeft = actor.WalkDistanceLeft;
    return context;
}

bool AIActorContext::IsAttackableTarget(const Actor& target) const
{
    return TheActor && &target != TheActor && target.RemovalState == 0 && target.HitPoints > 0 &&
           !target.Faction.empty() && target.Faction != TheActor->Faction;
}

} // namespace vek
