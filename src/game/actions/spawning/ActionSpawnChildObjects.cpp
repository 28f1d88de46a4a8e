/*
 * Asks the attachment simulator for the objects that belong on the acting actor, and finishes in
 * the frame it starts. The availability check and the turn-change hook both depend on whether the
 * actor is itself attached to something. The cooldown entry that the hook writes is kept on the
 * actor under this action's id.
 */
#include "game/actions/spawning/ActionSpawnChildObjects.h"

#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/mission/objects/AttachmentSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

namespace vek {

bool ActionSpawnChildObjects::CanPerform(const AIActorContext& context)
{
    return Action::CanPerform(context) &&
           !context.Owner->GetAttachmentSimulator().IsAttached(*context.TheActor);
}

void ActionSpawnChildObjects::UpdatePerform(float, ActionContext& context)
{
    Actor& actor = context.TheActor;
    context.Owner.GetAttachmentSimulator().RequestAttachments(actor.Id);
    context.Proceed = true;
    ActorSimulator& actors = context.Owner.GetActorSimulator();
    // Actors under player control keep their facing; the others turn to the nearest enemy.
    if (!actors.IsPlayerControlled(actor))
        actors.GetKnownTargetsSimulator().FaceNearestEnemy(actor);
}

void ActionSpawnChildObjects::AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                                          std::vector<AIOrder>& orders)
{
    AddAbilityOrder(context, abilityIndex, orders, true, true);
}

void ActionSpawnChildObjects::OnGranted(ActionContext& context)
{
    // A cooldown of 3 is stored as 4, which the count-down brings back to 3. From round 2 on, an
    // unattached actor's entry is left alone.
    const int32_t cooldown = Definition->cooldown;
    if (cooldown == 0)
        return;
    Actor& actor = context.TheActor;
    // The same turn change counts it down by one right after.
    if (context.TheWorld.RoundNumber <= 1 || context.Owner.GetAttachmentSimulator().IsAttached(actor))
        actor.Cooldowns[Id] = cooldown + 1;
}

} // namespace vek
