/*
 * Ends an actor's turn by taking its remaining actions and walking distance, after a short delay.
 * ConfirmTimer ties the steps together: Begin sets it, UpdateSelected fills it, and at
 * kConfirmDelay the action proceeds. RequestConfirm only raises a flag, which the next HandleInput
 * turns into an end without the guard.
 */
#include "game/actions/support/ActionGuard.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "game/actions/ActionContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {
namespace {

bool IsConfirmWindowOn()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->GetBool("Game.ConfirmGuard");
}

} // namespace

void ActionGuard::Begin(ActionContext&)
{
    // With the window off the timer starts full, so the first UpdateSelected already proceeds.
    ConfirmTimer = IsConfirmWindowOn() ? 0.0f : kConfirmDelay;
}

bool ActionGuard::HandleInput(UserInput&, ActionContext& context)
{
    if (EndRequested) {
        EndRequested = false;
        context.End = true;
    }
    return true;
}

void ActionGuard::UpdateSelected(float dt, ActionContext& context)
{
    // The cap keeps the progress within 0..1: 0.15 plus a frame of 0.1 gives 0.2, not 0.25.
    ConfirmTimer = std::min(ConfirmTimer + dt, kConfirmDelay);
    if (ConfirmTimer >= kConfirmDelay)
        context.Proceed = true;
}

void ActionGuard::RequestConfirm()
{
    if (ConfirmTimer < kConfirmDelay && IsConfirmWindowOn())
        EndRequested = true;
}

void ActionGuard::UpdatePerform(float, ActionContext& context)
{
    Actor& actor = context.TheActor;
    context.Proceed = true;
    actor.ActionsLeft = 0;
    actor.WalkDistanceLeft = 0.0f;
    if (actor.ActorDef && actor.ActorDef->guardCrouch)
        actor.GuardCrouch = true;
    ActorSimulator& actors = context.Owner.GetActorSimulator();
    if (!actors.IsPlayerControlled(actor))
        actors.GetKnownTargetsSimulator().FaceNearestEnemy(actor);
}

} // namespace vek
