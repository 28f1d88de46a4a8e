/*
 * Handles what a hit, a walk and the end of a turn do to an actor's turn state. Damage adds up in
 * OnActorHit until ApplyDamageShrug turns part of it into healing and clears the sum.
 * OnActorTurnDone decides whether a done actor really finishes, gets one more action after a
 * charge, or first lets the AI close its turn.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/battle/Simulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {

void ActorSimulator::OnActorHit(Actor& actor, int32_t damage)
{
    if (!actor.NeverActivate)
        actor.Active = true;
    actor.DamageTakenThisTurn += damage;
}

void ActorSimulator::EndGuardCrouch(std::string_view faction)
{
    m_world.Registry.Actors.ForEach([faction](Actor& actor) {
        if (actor.Faction.view() == faction) {
            actor.GuardCrouch = false;
            actor.RefreshAnimation = true;
        }
    });
}

void ActorSimulator::ApplyDamageShrug(Actor& actor)
{
    if (actor.DamageTakenThisTurn <= 0)
        return;
    const int32_t shrug = actor.ActorDef->damageShrug;
    if (shrug > 0) {
        // The healing leaves at least one point of the damage and stops at the maximum. With a
        // shrug of 3, 3 damage taken and 6 of 10 hit points, it is min(3, 2, 4) = 2; a single
        // point of damage heals nothing.
        const int32_t amount =
            std::min({shrug, actor.DamageTakenThisTurn - 1, actor.ActorDef->hitPoints - actor.HitPoints});
        if (amount > 0) {
            SequenceActorEffect& effect = m_owner.GetSequenceSimulator().QueueActorEffectDefault(actor, "");
            effect.HitPointChange = amount;
            effect.PlayerFaction = IsPlayerControlled(actor);
            effect.WorldText = const_string_ref("modifier_positive");
            effect.Text = LocalizationHandler::Instance()->GetLine("term_mend").str();
        }
    }
    actor.DamageTakenThisTurn = 0;
}

void ActorSimulator::EndWalk(Actor& actor, float distanceWalked)
{
    // Compared before the remaining walk is cleared: going beyond it counts as a sprint and costs
    // all remaining actions.
    if (distanceWalked > actor.WalkDistanceLeft && actor.ActorDef->canSprint && actor.ActionsLeft > 0)
        actor.ActionsLeft = 0;
    actor.WalkDistanceLeft = 0.0f;
}

void ActorSimulator::OnActorTurnDone(Actor& actor)
{
    if (!TurnSimulator::IsActorDone(actor))
        return;
    if (IsPlayerControlled(actor)) {
        FinishActorTurn(actor);
        return;
    }
    if (actor.AiStep == 2 && !actor.AiOrderPending && !actor.CurrentAction && actor.ActorDef->canPostCharge &&
        !actor.Charging && !actor.PostChargeUsed) {
        // The reset comes first, so the actor goes on with exactly one action and with the flag
        // set that bars a second extra turn.
        m_owner.GetTurnSimulator().ResetActorTurn(actor);
        actor.PostChargeUsed = true;
        actor.ActionsLeft = 1;
        return;
    }
    m_knownTargets.EndAITurn(actor);
    // Asked again because ending the AI turn may have changed the answer.
    if (TurnSimulator::IsActorDone(actor))
        FinishActorTurn(actor);
}

void ActorSimulator::FinishActorTurn(Actor& actor)
{
    if (actor.TurnFinished)
        return;
    actor.ActionsLeft = 0;
    actor.WalkDistanceLeft = 0.0f;
    actor.ShotsFired = 0;
    if (actor.ActionState != Actor::kActionPerforming)
        m_actions.CancelAction(actor);
    m_modifiers.OnActorDone(actor);
    // The modifiers may have given the actor something to do. If it is no longer done, the flag
    // stays false and a later call can finish the turn again.
    actor.TurnFinished = TurnSimulator::IsActorDone(actor);
}

} // namespace vek
