/*
 * Wakes a turret in two waits. UpdatePerform raises the "aim" trigger in each update until the
 * animation is in "Aim", then activates the turret and, if its aim is turning, waits for the angle
 * to settle. WaitingForAim tells the waits apart, and both count in WaitTime, which is set back to
 * zero between them.
 */
#include "game/actions/interaction/ActionActivateTurret.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/world/entities/Actor.h"

#include <cmath>
#include <string>

namespace vek {
namespace {

constexpr const char* kAimState = "Aim";

} // namespace

void ActionActivateTurret::Begin(ActionContext&)
{
    WaitingForAim = false;
    WaitTime = 0.0f;
}

// Each call adds dt, so a wait must call it once per update. A time equal to the limit still
// waits.
bool ActionActivateTurret::WaitedTooLong(float dt, const ActionContext& context, const char* what)
{
    WaitTime += dt;
    if (WaitTime <= kWaitLimit)
        return false;
    const auto& definition = context.TheActor.ActorDef;
    LogHandler::Log(LogChannel::kScript, LogHandler::kWarning,
                    "Turret '" + (definition ? definition->GetName().str() : std::string()) +
                        "' gave up waiting for " + what);
    return true;
}

void ActionActivateTurret::UpdatePerform(float dt, ActionContext& context)
{
    Actor& actor = context.TheActor;
    InteractionSimulator& interaction = context.Owner.GetInteractionSimulator();
    if (WaitingForAim) {
        if (std::fabs(actor.AimAngle - actor.AimTargetAngle) <= kSettledAngle ||
            WaitedTooLong(dt, context, "its aim to settle")) {
            WaitingForAim = false;
            context.Proceed = true;
        }
        return;
    }
    // Without a machine nothing would ever reach "Aim": it wakes at once.
    if (!actor.AnimationMachine) {
        interaction.ActivateObject(actor.Id, true);
        context.Proceed = true;
        return;
    }
    actor.RaiseAnimationTrigger("aim");
    if (actor.IsInAnimationState(kAimState) != 1) {
        // Running out here finishes the action without activating the turret; in the other wait
        // the activation has already happened.
        if (WaitedTooLong(dt, context, "\"Aim\""))
            context.Proceed = true;
        return;
    }
    interaction.ActivateObject(actor.Id, true);
    WaitingForAim = actor.TurningAim;
    WaitTime = 0.0f;
    if (!WaitingForAim)
        context.Proceed = true;
}

void ActionActivateTurret::AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                                       std::vector<AIOrder>& orders)
{
    if (context.TheActor->IsInAnimationState(kAimState) == 1)
        return;
    // A missing property reads as 0, which drops the distance test, so the order is then offered
    // without an enemy near.
    const float reach = Definition->properties.GetFloat("MaxEnemyDistance", 0.0f);
    if (reach > 0.0f && !context.NearestEnemyWithin(reach))
        return;
    AddAbilityOrder(context, abilityIndex, orders, false, false);
}

} // namespace vek
