/*
 * Runs a one-second activation and then raises the threat through the turn simulator. A counter in
 * the actor's properties goes up when the action is granted, weighs the AI's order and returns to
 * 0 on use. AnimationTimer at zero or below means the activation has yet to start.
 */
#include "game/actions/spawning/ActionSpawnReinforcements.h"

#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/world/entities/Actor.h"

namespace vek {
namespace {

constexpr float kActivateTime = 1.0f;

} // namespace

// The base is initialised first, so Definition is readable here although the parameter has been
// moved from. The definition's name in the key keeps the counters of different actions on one
// actor apart.
ActionSpawnReinforcements::ActionSpawnReinforcements(std::shared_ptr<const ActionDefinition> definition)
    : Action(std::move(definition)), CounterKey(kCounterPrefix + Definition->GetName().str())
{
}

void ActionSpawnReinforcements::UpdatePerform(float dt, ActionContext& context)
{
    Actor& actor = context.TheActor;
    if (AnimationTimer <= 0.0f) {
        ActorSimulator& actors = context.Owner.GetActorSimulator();
        if (!actors.IsPlayerControlled(actor))
            actors.GetKnownTargetsSimulator().FaceNearestEnemy(actor);
        actor.RaiseAnimationTrigger("specialActivate");
        AnimationTimer = kActivateTime;
        return;
    }
    AnimationTimer -= dt;
    if (AnimationTimer > 0.0f)
        return;
    AnimationTimer = 0.0f;
    context.Proceed = true;
    // Reached only once the animation time has run out, so an activation that is cut short leaves
    // the count as it was.
    actor.Properties.GetOrAdd(CounterKey) = Variant(int32_t(0));
    context.Owner.GetTurnSimulator().RaiseThreat(true, false);
}

void ActionSpawnReinforcements::AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                                            std::vector<AIOrder>& orders)
{
    // An actor without a counter yet weighs 0; three grants since the last use weigh 3.0.
    const float turnsSinceUse = float(context.TheActor->Properties.GetInt(CounterKey, 0));
    AddAbilityOrderAt(context, abilityIndex, orders, true, true, turnsSinceUse);
}

void ActionSpawnReinforcements::OnGranted(ActionContext& context)
{
    Actor& actor = context.TheActor;
    // While disabled, the count stands still instead of starting over, and later grants go on from
    // the old value.
    if (actor.DisabledActions.count(Definition->GetName()) != 0)
        return;
    const int32_t turns = actor.Properties.GetInt(CounterKey, 0);
    actor.Properties.GetOrAdd(CounterKey) = Variant(turns + 1);
}

} // namespace vek
