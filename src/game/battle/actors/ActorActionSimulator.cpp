/*
 * Moves an actor's action between none, selected and performing, driven by the action bar's
 * callbacks, by input and by calls from other simulators. Every selection goes through
 * SelectAction, which ends the previous action before it begins the next. A running action doesn't
 * change the actor's state itself: it sets flags in an ActionContext, and ApplyResult turns them
 * into an end or the start of performing. The state lives on the Actor, where PerformedAction
 * locks it into its current action until EndAction clears the flag. EndAction also notes the
 * actor's id in m_endedActorIds, which the next Update empties.
 */
#include "game/battle/actors/ActorActionSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ActionFactory.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"

#include <algorithm>

namespace vek {

ActorActionSimulator::DebugFlags& ActorActionSimulator::GetDebugFlags()
{
    // Created on the first call and shared by every simulator in the process, so a flag that is
    // set outlives the battle it was set in.
    static DebugFlags flags;
    return flags;
}

ActorActionSimulator::ActorActionSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    // The three lambdas capture this, so the destructor has to replace them with empty functions;
    // a later click would otherwise call into a destroyed object.
    UserInterface& hud = m_owner.GetUserInterface();
    hud.SetOnActionChosen([this](uint32_t actorId, const ActionPtr& action, const std::string&) {
        OnSelectActionEvent(actorId, action);
    });
    hud.SetOnActionSelectionChanged([this](uint32_t actorId) { OnCancelActionEvent(actorId); });
    hud.SetOnActionHover(
        [this](uint32_t actorId, const ActionPtr& action) { OnConfirmActionEvent(actorId, action); });
    DebugOption(DebugOption::kButton, "allActions", "actor");
    DebugOption(DebugOption::kToggle, "noActionCD/Uses", "actor");
}

ActorActionSimulator::~ActorActionSimulator()
{
    UserInterface& hud = m_owner.GetUserInterface();
    hud.SetOnActionChosen({});
    hud.SetOnActionSelectionChanged({});
    hud.SetOnActionHover({});
}

ActionPtr ActorActionSimulator::GrantDefaultAction(Actor& actor, const_string_ref name)
{
    ActionPtr action = CreateAction(name.view());
    if (!action)
        return nullptr;
    // Cooldowns and uses are keyed by this id and not by the name, so two actions of the same
    // definition are counted separately.
    action->Id = m_world.AssignActionId();
    actor.Actions.push_back(action);
    return action;
}

ActionContext ActorActionSimulator::MakeContext(Actor& actor) const
{
    return ActionContext{m_owner, m_world, actor};
}

bool ActorActionSimulator::IsPlayerControlled(const Actor& actor) const
{
    return actor.Faction.view() == m_world.PlayerFaction;
}

bool ActorActionSimulator::IsCurrentTurnActor(const Actor& actor) const
{
    // A negative index, or one past the end of the list, means that nobody has the turn; the
    // answer is then false and the list is not read.
    const auto& ids = m_world.TurnActorIds;
    const int32_t index = m_world.SelectedTurnActor;
    return index >= 0 && size_t(index) < ids.size() && ids[size_t(index)] == actor.Id;
}

bool ActorActionSimulator::IsCombat() const
{
    return m_world.GetSession().GetGameState() == GameState::Combat;
}

bool ActorActionSimulator::AnySequenceUnfinished() const
{
    return m_world.FirstUnfinishedSequence() != nullptr;
}

std::string_view ActorActionSimulator::GetDefaultActionName() const
{
    // In any other state the view is empty, which RefreshAvailability takes as having no default
    // to select.
    switch (m_world.GetSession().GetGameState()) {
    case GameState::Combat:
        return "walk";
    case GameState::Roaming:
        return "roam";
    default:
        return {};
    }
}

void ActorActionSimulator::OnSelectActionEvent(uint32_t actorId, const ActionPtr& action)
{
    Actor* actor = m_world.Registry.FindActor(actorId);
    // An actor that is gone, a null action or an actor locked by a finished step makes the click
    // do nothing.
    if (actor && action && !actor->PerformedAction)
        SelectAction(*actor, action);
}

void ActorActionSimulator::OnCancelActionEvent(uint32_t actorId)
{
    Actor* actor = m_world.Registry.FindActor(actorId);
    // A performing action runs on, but one that was reselected for another step is in the selected
    // state again and can be cancelled here.
    if (actor && actor->ActionState != Actor::kActionPerforming)
        EndAction(*actor, nullptr);
}

void ActorActionSimulator::OnConfirmActionEvent(uint32_t actorId, const ActionPtr& action)
{
    Actor* actor = m_world.Registry.FindActor(actorId);
    // A confirm that arrives while a sequence is unfinished is dropped, not kept for later.
    if (AnySequenceUnfinished() || !actor || !action)
        return;
    // Once a step has been performed, only the action of the same name may go on.
    if (actor->PerformedAction && action->Definition->GetName() != actor->GetCurrentActionName())
        return;
    if (action->Available && !action->Disabled) {
        // Choosing and confirming happen in one call for an action that is not current yet.
        // SelectAction can leave the actor without a selected action, so the state is tested again
        // before Confirm.
        if (action->Definition->GetName() != actor->GetCurrentActionName())
            SelectAction(*actor, action);
        if (actor->ActionState != Actor::kNoAction && actor->CurrentAction) {
            ActionContext context = MakeContext(*actor);
            actor->CurrentAction->Confirm(context);
        }
    } else if (!action->Feedback.empty()) {
        m_owner.GetWorldTextSimulator().SpawnForActor(*actor, const_string_ref("interact_failed"),
                                                      action->Feedback);
    }
}

void ActorActionSimulator::ConfirmCurrentAction(Actor& actor)
{
    OnConfirmActionEvent(actor.Id, actor.CurrentAction);
}

bool ActorActionSimulator::CancelAction(Actor& actor)
{
    // True also for an actor without an action, since EndAction then merely resets its state.
    if (actor.ActionState == Actor::kActionPerforming)
        return false;
    EndAction(actor, nullptr);
    return true;
}

void ActorActionSimulator::SelectAction(Actor& actor, const ActionPtr& action)
{
    if (actor.PerformedAction || !action)
        return;
    const ActionDefinition& definition = *action->Definition;
    const Action* previous = actor.CurrentAction.get();
    // The camera returns to automatic when the actor goes from nothing or a base action to a
    // special one. Changing between two special actions leaves the camera as it is.
    if (!definition.isBaseAction && (!previous || previous->Definition->isBaseAction))
        m_owner.GetCameraSimulator().ResumeAutoCamera(&actor);
    if (previous) {
        // The classes are compared before EndAction because previous is a raw pointer, and
        // EndAction drops the actor's reference to that action.
        action->ClassChanged = previous->Definition->actionClass != definition.actionClass;
        EndAction(actor, action.get());
    } else {
        action->ClassChanged = true;
    }
    actor.CurrentAction = action;
    // An unavailable action of a player's actor is parked: it stays current with kNoAction, and
    // UpdateActor selects it once it becomes available. The default action is exempt because
    // RefreshAvailability marks it unavailable every time; without the exemption "walk" could
    // never begin in combat.
    if (IsPlayerControlled(actor) && definition.GetName().view() != GetDefaultActionName() &&
        !(action->Available && !action->Disabled)) {
        actor.ActionState = Actor::kNoAction;
        return;
    }
    if (!definition.selectAnimationInput.empty())
        actor.RaiseAnimationTrigger(definition.selectAnimationInput.str());
    actor.ActionState = Actor::kActionSelected;
    actor.RefreshAnimation = true;
    ActionContext context = MakeContext(actor);
    action->Begin(context);
    // Cleared after Begin, so that UpdateSelected stays off until HandleInput or AutoConfirm has
    // run for this selection.
    action->InputHandled = false;
}

bool ActorActionSimulator::SelectActionByName(Actor& actor, std::string_view name)
{
    if (actor.PerformedAction)
        return false;
    // The list may hold null entries, and the first action of that name wins.
    const auto found =
        std::find_if(actor.Actions.begin(), actor.Actions.end(), [name](const ActionPtr& action) {
            return action && action->Definition->GetName().view() == name;
        });
    if (found == actor.Actions.end())
        return false;
    // CanPerform is asked afresh here, while SelectAction reads the stored Available flag. True
    // therefore means that the action was passed on, though it may still be parked.
    if (!(*found)->CanPerform(AIActorContext::ForActor(m_owner, m_world, actor)))
        return false;
    SelectAction(actor, *found);
    return true;
}

void ActorActionSimulator::EndAction(Actor& actor, const Action* follower)
{
    // This copy keeps the action alive through End and past the reset of CurrentAction below.
    const ActionPtr current = actor.CurrentAction;
    if (current) {
        // Modifiers hear of the end only when the turn's actions are spent. With one action left,
        // a costly step lowers ActionsLeft to 0 first, so its end is reported; a free action ended
        // with one left is not.
        if (actor.ActionsLeft <= 0)
            m_owner.GetActorSimulator().GetModifierSimulator().OnActionEnded(actor);
        const ActionDefinition& definition = *current->Definition;
        ActionContext context = MakeContext(actor);
        current->End(context);
        const const_string_ref select = definition.selectAnimationInput;
        // When the next action uses the same select animation and can be used, "done" is not
        // raised and the actor holds its pose.
        const bool followerKeepsPose = follower && follower->Definition->selectAnimationInput == select &&
                                       follower->Available && !follower->Disabled;
        if (actor.ActionState == Actor::kActionSelected && !select.empty() && !followerKeepsPose)
            actor.RaiseAnimationTrigger("done");
    }
    actor.ActionState = Actor::kNoAction;
    actor.CurrentAction.reset();
    actor.PerformedAction = false;
    actor.PerformDone = false;
    actor.RefreshAnimation = true;
    // Each id is listed once, even if the actor ends several actions before the next Update.
    if (current &&
        std::find(m_endedActorIds.begin(), m_endedActorIds.end(), actor.Id) == m_endedActorIds.end())
        m_endedActorIds.push_back(actor.Id);
}

void ActorActionSimulator::EndAllActions()
{
    // Unlike CancelAction, this ends performing actions too. Their actors are still listed as
    // ended and reported by the next Update.
    m_world.Registry.Actors.ForEach([this](Actor& actor) {
        EndAction(actor, nullptr);
        actor.Cooldowns.clear();
        actor.ExpiredCooldowns.clear();
        actor.Uses.clear();
    });
}

bool ActorActionSimulator::HandleInput(Actor& actor, UserInput& input)
{
    const bool cancel = input.IsPressed("cancel") || input.IsPressed("cancel_or_pause");
    if (cancel && !AnySequenceUnfinished() && actor.ActionState != Actor::kActionPerforming) {
        // The walk is examined before EndAction releases it. Only a planned path shown without the
        // mouse consumes "cancel_or_pause"; otherwise the press stays readable for others,
        // although the result is true.
        const auto* walk = dynamic_cast<const ActionWalk*>(actor.CurrentAction.get());
        const bool plannedWalk =
            walk && walk->Definition->showPathUI && !m_world.Cursor.IsMouseMode() && walk->HasPath();
        EndAction(actor, nullptr);
        if (plannedWalk)
            input.ConsumePressed("cancel_or_pause");
        return true;
    }
    if (actor.ActionState == Actor::kActionSelected && actor.CurrentAction) {
        // ApplyResult may end the action, so a local reference keeps it alive for the rest of this
        // block.
        const ActionPtr action = actor.CurrentAction;
        ActionContext context = MakeContext(actor);
        const bool consumed = action->HandleInput(input, context);
        action->InputHandled = true;
        ApplyResult(actor, context);
        return consumed;
    }
    return false;
}

void ActorActionSimulator::ApplyResult(Actor& actor, ActionContext& context)
{
    // End wins over Proceed when both are set. Proceed here starts the performing state, whereas
    // in OnPerformUpdate it marks a finished step.
    if (context.End) {
        EndAction(actor, nullptr);
        return;
    }
    if (!context.Proceed || !actor.CurrentAction)
        return;
    const ActionDefinition& definition = *actor.CurrentAction->Definition;
    // Without a perform animation, "done" takes the actor out of its select pose, unless it is
    // aiming and has to keep it.
    if (!definition.performAnimationInput.empty())
        actor.RaiseAnimationTrigger(definition.performAnimationInput.str());
    else if (!actor.Aiming && !definition.selectAnimationInput.empty())
        actor.RaiseAnimationTrigger("done");
    if (!definition.performSound.empty())
        m_world.PlaySoundAtEntity(definition.performSound, actor, 1.0f, 1.0f);
    if (!definition.performEffect.empty()) {
        const fpRect box = actor.Body.GetBounds();
        const fpVector2 centre(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
        if (Effect* effect =
                m_owner.GetEntitySimulator().SpawnEffect(definition.performEffect.view(), centre, 0.0f, true))
            m_owner.GetEffectSimulator().AttachEffect(*effect, actor, definition.performEffectBone);
    }
    if (definition.displayNameOnPerform) {
        // Without a localization handler the text shown is the line's id.
        const LocalizationHandler* language = LocalizationHandler::Instance();
        const std::string name = language ? language->GetLine(LineKey(definition.localizedNameId.str())).str()
                                          : definition.localizedNameId.str();
        m_owner.GetWorldTextSimulator().SpawnForActor(actor, const_string_ref("action_performed"), name);
    }
    if (definition.alertsEnemies && IsPlayerControlled(actor))
        m_owner.GetActorSimulator().GetKnownTargetsSimulator().RevealToEnemies(actor.Id);
    m_owner.GetActorSimulator().GetBarkSimulator().BarkSelected(actor);
    m_owner.GetActorSimulator().GetModifierSimulator().OnActionApplied(actor);
    // From UpdateActor, the first perform step follows within the same call; after HandleInput it
    // waits for the next UpdateActor.
    actor.ActionState = Actor::kActionPerforming;
}

bool ActorActionSimulator::IsCurrentActionCancelable(const Actor& actor) const
{
    // The default action is left out, since RefreshAvailability would select it again after a
    // cancel.
    return IsPlayerControlled(actor) && actor.CurrentAction &&
           actor.CurrentAction->Definition->GetName().view() != GetDefaultActionName() &&
           actor.ActionState == Actor::kActionSelected && m_world.InputLock.GetValue() == 0;
}

} // namespace vek
