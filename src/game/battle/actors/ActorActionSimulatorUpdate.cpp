/*
 * Advances every actor's action on each Update and books what a finished step costs. Update runs
 * UpdateActor for all actors between two refreshes of m_blocking, then reports those whose action
 * ended to ActorSimulator. Within one UpdateActor call a selected action can be confirmed, start
 * performing and run its first perform step, after which OnPerformUpdate counts, reselects or ends
 * it. StartFactionTurn works once per turn instead and counts down the cooldowns that
 * CountFinishedStep set.
 */
#include "game/battle/actors/ActorActionSimulator.h"

#include "engine/runtime/progress/AchievementCounterDefinition.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/presentation/TutorialSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/script/SequenceSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <vector>

namespace vek {

void ActorActionSimulator::Update(float dt)
{
    ++m_updates;
    // The first refresh gives IsActorReady a current answer during the updates, the second one for
    // callers that ask after actions have started or ended in them.
    RefreshBlocking();
    m_world.Registry.Actors.ForEach([this, dt](Actor& actor) { UpdateActor(actor, dt); });
    RefreshBlocking();
    // The list is moved out first, so an id added while the loop runs waits for the next Update
    // and cannot disturb the iteration. The clear gives the moved-from vector a defined, empty
    // state.
    const std::vector<uint32_t> ended = std::move(m_endedActorIds);
    m_endedActorIds.clear();
    for (const uint32_t id : ended)
        if (Actor* actor = m_world.Registry.FindActor(id))
            m_owner.GetActorSimulator().OnActorTurnDone(*actor);
    if (GetDebugFlags().allActions) {
        // Cleared before granting, which makes the flag work once per setting.
        GetDebugFlags().allActions = false;
        GrantAllActions();
    }
    m_owner.GetTutorialSimulator().UpdateEndTurnHint();
}

void ActorActionSimulator::RefreshBlocking()
{
    // A single performing action with a blocking definition is enough to hold back every actor
    // through IsActorReady.
    m_blocking = false;
    m_world.Registry.Actors.ForEach([this](const Actor& actor) {
        if (actor.ActionState == Actor::kActionPerforming && actor.CurrentAction &&
            actor.CurrentAction->Definition->blocking)
            m_blocking = true;
    });
}

void ActorActionSimulator::UpdateActor(Actor& actor, float dt)
{
    // Only the current turn actor may keep a selected action. A performing one is not stopped when
    // the turn moves on.
    if (actor.ActionState == Actor::kActionSelected && !IsCurrentTurnActor(actor)) {
        EndAction(actor, nullptr);
        return;
    }
    // For actors the player does not control, AutoConfirm takes the place of HandleInput and so
    // has to set InputHandled itself.
    if (actor.ActionState == Actor::kActionSelected && actor.CurrentAction && !IsPlayerControlled(actor)) {
        const ActionPtr action = actor.CurrentAction;
        ActionContext context = MakeContext(actor);
        action->AutoConfirm(context);
        action->InputHandled = true;
        ApplyResult(actor, context);
    }
    // The state is tested again because the ApplyResult above may already have started or ended
    // the action.
    if (actor.ActionState == Actor::kActionSelected && actor.CurrentAction &&
        actor.CurrentAction->InputHandled) {
        const ActionPtr action = actor.CurrentAction;
        ActionContext context = MakeContext(actor);
        action->UpdateSelected(dt, context);
        ApplyResult(actor, context);
    }
    if (actor.ActionState == Actor::kActionPerforming && actor.CurrentAction) {
        const ActionPtr action = actor.CurrentAction;
        ActionContext context = MakeContext(actor);
        // PerformDone finishes the step without another UpdatePerform.
        if (actor.PerformDone)
            context.Proceed = true;
        else
            action->UpdatePerform(dt, context);
        OnPerformUpdate(actor, context);
    }
    // With no action left to end, this only resets the state; the actor is not listed as ended.
    if (actor.ActionState != Actor::kNoAction && !actor.CurrentAction)
        EndAction(actor, nullptr);
    if (IsCurrentTurnActor(actor) && IsPlayerControlled(actor)) {
        RefreshAvailability(actor);
        // Picks up the action that SelectAction parked as unavailable, now that its flags are
        // fresh.
        const ActionPtr pending = actor.CurrentAction;
        if (actor.ActionState == Actor::kNoAction && pending && pending->Available && !pending->Disabled)
            SelectActionByName(actor, pending->Definition->GetName().view());
    }
    actor.CurrentActionCancelable = IsCurrentActionCancelable(actor);
}

void ActorActionSimulator::CountFinishedStep(Actor& actor)
{
    // Needs a current action, so OnPerformUpdate tests for one before the call.
    const Action& action = *actor.CurrentAction;
    const ActionDefinition& definition = *action.Definition;
    if (!(GetDebugFlags().noCooldownsOrUses && IsPlayerControlled(actor))) {
        // A cooldown of 2 set now drops to 1 at the faction's next turn start and to 0 at the one
        // after, when StartFactionTurn lists it as expired.
        if (definition.cooldown > 0)
            actor.Cooldowns[action.Id] = definition.cooldown;
        if (definition.usesPerMission > 0)
            ++actor.Uses[action.Id];
    }
    // A costly step takes one action, all remaining walking distance and the freedom to change to
    // another action. A free step takes none of these, but unless it is "guard" or "walk" it
    // resets a GuardState of 2.
    if (!definition.free) {
        actor.ActionsLeft = std::max(actor.ActionsLeft - 1, 0);
        actor.WalkDistanceLeft = 0.0f;
        actor.PerformedAction = true;
    } else if (actor.GuardState == 2 && definition.GetName().view() != "guard" &&
               definition.GetName().view() != "walk") {
        actor.GuardState = 0;
    }
    if (definition.holdCamera > 0.0f && m_world.View.ActionFlag && !m_world.View.Panned)
        m_owner.GetSequenceSimulator().QueueWait(definition.delayGrayedOut ? actor.Id : 0, "",
                                                 definition.holdCamera);
    m_owner.GetActorSimulator().GetBarkSimulator().BarkPerformed(actor);
}

void ActorActionSimulator::OnPerformUpdate(Actor& actor, ActionContext& context)
{
    // Counting comes before EndAction, which clears CurrentAction and reads the lowered
    // ActionsLeft.
    if (context.Proceed && actor.CurrentAction)
        CountFinishedStep(actor);
    // Reselect wins over Proceed and End: the same action stays current without a new Begin and
    // waits for fresh input. Together with Proceed the step is still counted, so an action of
    // several steps pays for each one.
    if (context.Reselect) {
        actor.ActionState = Actor::kActionSelected;
        if (actor.CurrentAction)
            actor.CurrentAction->InputHandled = false;
    } else if (context.Proceed || context.End) {
        if (IsCurrentTurnActor(actor))
            m_owner.GetUserInterface().RefreshActions(false);
        EndAction(actor, nullptr);
    } else {
        return;
    }
    // Counters of a single attack end with its step.
    if (m_world.GetSession().GetGameState() == GameState::Combat)
        AchievementProgress::Instance().ResetCounters(AchievementScope::kAttack);
}

void ActorActionSimulator::RefreshAvailability(Actor& actor)
{
    const bool locked = m_world.GetSession().IsOnSpaceMap() || m_world.InputLock.GetValue() != 0;
    const std::string_view defaultName = GetDefaultActionName();
    const AIActorContext context = AIActorContext::ForActor(m_owner, m_world, actor);
    for (const ActionPtr& action : actor.Actions) {
        if (!action)
            continue;
        const std::string_view name = action->Definition->GetName().view();
        // The order of these cases matters. A lock overrides everything, and the default action is
        // never offered since it is selected automatically. An action already under way skips
        // CanPerform, so that the costs of its own last step cannot take it away.
        if (locked)
            action->Available = false;
        else if (name == defaultName)
            action->Available = false;
        else if (action == actor.CurrentAction &&
                 (actor.PerformedAction || actor.ActionState == Actor::kActionPerforming))
            action->Available = true;
        else
            action->Available = action->CanPerform(context);
        action->Disabled = m_world.DisabledActionNames.count(action->Definition->GetName()) != 0;
    }
    // A parked action still counts as current and thus keeps the default from replacing it.
    if (!actor.CurrentAction && !defaultName.empty() && CanActorAct(actor))
        SelectActionByName(actor, defaultName);
}

bool ActorActionSimulator::IsActorReady(const Actor& actor) const
{
    if (m_blocking)
        return false;
    // Walking holds an actor back except while roaming, where a new order may interrupt the walk.
    const bool walking = actor.IsMoving();
    if (walking && m_world.GetSession().GetGameState() != GameState::Roaming)
        return false;
    return actor.ActionState < Actor::kActionPerforming;
}

bool ActorActionSimulator::CanActorAct(const Actor& actor) const
{
    // Whether the turn is done is not asked while roaming.
    return IsActorReady(actor) &&
           (m_world.GetSession().GetGameState() == GameState::Roaming || !TurnSimulator::IsActorDone(actor));
}

void ActorActionSimulator::StartFactionTurn(std::string_view faction)
{
    m_world.Registry.Actors.ForEach([this, faction](Actor& actor) {
        if (actor.Faction.view() != faction)
            return;
        for (const ActionPtr& action : actor.Actions) {
            // Each action gets its own context, so flags set by one cannot reach the next; the
            // flags are not applied here.
            ActionContext context = MakeContext(actor);
            if (action)
                action->OnGranted(context);
        }
        // The list holds only the cooldowns that ran out at this turn start. An entry already at 0
        // stays in the map but is neither lowered nor listed again.
        actor.ExpiredCooldowns.clear();
        for (auto& [id, turnsLeft] : actor.Cooldowns)
            if (turnsLeft > 0 && --turnsLeft == 0)
                actor.ExpiredCooldowns.push_back(id);
    });
}

void ActorActionSimulator::GrantAllActions()
{
    const auto& ids = m_world.TurnActorIds;
    const int32_t index = m_world.SelectedTurnActor;
    Actor* actor =
        index >= 0 && size_t(index) < ids.size() ? m_world.Registry.FindActor(ids[size_t(index)]) : nullptr;
    if (!actor)
        return;
    const auto& table = ActionDefinition::GetTable();
    for (size_t index = 0; index < table.GetCount(); ++index) {
        const std::shared_ptr<ActionDefinition> definition = table.GetAt(index);
        // Ownership goes by name, so a repeated grant adds only what is still lacking.
        const bool owned =
            std::any_of(actor->Actions.begin(), actor->Actions.end(), [&](const ActionPtr& action) {
                return action && action->Definition->GetName() == definition->GetName();
            });
        if (!owned)
            GrantDefaultAction(*actor, definition->GetName());
    }
}

} // namespace vek
