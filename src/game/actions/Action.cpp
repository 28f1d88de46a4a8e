/*
 * Decides whether an actor may perform an action, carries a selected action through confirmation
 * to performing, and writes the order by which the AI weighs it. CanPerform leaves its reason in
 * Feedback; Confirm sets a flag that UpdateSelected turns into Proceed, and UpdatePerform uses the
 * same result to finish. Cooldowns and uses live in the actor under the action's Id, so those
 * checks depend on the Id being set. The order methods form a chain that ends in
 * AddAbilityOrderAt.
 */
#include "game/actions/Action.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ActionFeedback.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIOrder.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace vek {
namespace {

// Content may list an ability without its base weight; it then weighs nothing, noted once per profile.
void LogMissingBaseWeight(const std::string& profile, const std::string& ability)
{
    static std::mutex mutex;
    static std::set<std::string> logged;
    const std::lock_guard<std::mutex> lock(mutex);
    // The key joins both names, so two abilities of one profile give two warnings, while a repeat
    // of the same pair fails to insert and stays silent.
    if (logged.insert(profile + '/' + ability).second)
        LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                        "AI: ability '" + ability + "' of '" + profile + "' has no BaseWeight");
}

} // namespace

Action::Action(std::shared_ptr<const ActionDefinition> definition) : Definition(std::move(definition)) {}

Action::~Action() = default;

bool Action::CanPerform(const AIActorContext& context)
{
    // The two checks with a feedback line of their own come first; the reasons tested later share
    // the generic line.
    const Actor& actor = *context.TheActor;
    if (IsUsedUp(actor)) {
        SetFeedback(*this, "action_disabled_used_up_feedback");
        return false;
    }
    if (IsOnCooldown(actor)) {
        SetFeedback(*this, "action_disabled_cooldown_feedback");
        return false;
    }
    const ActionDefinition& definition = *Definition;
    const int32_t gameState = int32_t(context.TheWorld->GetSession().GetGameState());
    const bool canAct = context.Owner->GetActorSimulator().GetActionSimulator().CanActorAct(actor);
    const bool typeAllowed = definition.type.empty() || actor.ActionTypeFilter.empty() ||
                             actor.ActionTypeFilter.count(definition.type.str()) != 0;
    // A free action needs no action left, but only until the actor has performed one; while
    // roaming, the count does not matter.
    const bool hasActionLeft = context.ActionsLeft > 0 || (definition.free && !actor.PerformedAction) ||
                               gameState == int32_t(GameState::Roaming);
    // The allowed states are a bit set indexed by the state's number: state 2 tests bit value 4.
    if (!canAct || Disabled || actor.DisabledActions.count(definition.GetName()) != 0 ||
        (definition.stationary && context.Moved) || (definition.gameStates & (1u << gameState)) == 0 ||
        !hasActionLeft || !typeAllowed) {
        SetFeedback(*this, "action_disabled_generic_feedback");
        return false;
    }
    Feedback.clear();
    return true;
}

void Action::Confirm(ActionContext&)
{
    // A base action takes no confirmation, as UpdateSelected lets it proceed at once.
    if (!Definition->isBaseAction)
        Confirmed = true;
}

void Action::UpdateSelected(float, ActionContext& context)
{
    if (Definition->isBaseAction) {
        context.Proceed = true;
    } else if (Confirmed) {
        // Cleared on use, so an action that is selected again needs a new confirmation.
        Confirmed = false;
        context.Proceed = true;
    }
}

void Action::UpdatePerform(float, ActionContext& context)
{
    // While performing, Proceed means finished, so a plain action ends with its first update.
    context.Proceed = true;
}

bool Action::IsOnCooldown(const Actor& actor) const
{
    const auto found = actor.Cooldowns.find(Id);
    return found != actor.Cooldowns.end() && found->second > 0;
}

bool Action::IsUsedUp(const Actor& actor) const
{
    // A limit of 0 or less means unlimited; with a limit of 2, the action is used up once the
    // counter reaches 2.
    const int32_t limit = Definition->usesPerMission;
    if (limit <= 0)
        return false;
    const auto found = actor.Uses.find(Id);
    return found != actor.Uses.end() && found->second >= limit;
}

void Action::AddAIOrders(const AIActorContext& context, int32_t abilityIndex, std::vector<AIOrder>& orders)
{
    AddAbilityOrder(context, abilityIndex, orders, false, false);
}

void Action::AddAbilityOrder(const AIActorContext& context, int32_t abilityIndex,
                             std::vector<AIOrder>& orders, bool distanceWeights, bool coverWeights)
{
    AddAbilityOrderAt(context, abilityIndex, orders, distanceWeights, coverWeights, 0.0f);
}

void Action::AddAbilityOrderAt(const AIActorContext& context, int32_t abilityIndex,
                               std::vector<AIOrder>& orders, bool distanceWeights, bool coverWeights,
                               float baseWeightX)
{
    AIOrder order;
    order.Kind = AIOrder::kAbility;
    order.Tile = context.Tile;
    order.AbilityIndex = abilityIndex;
    const ActorDefinition* actorDefinition = context.TheActor->ActorDef.get();
    const AIDefinition* profile =
        actorDefinition ? AIDefinition::GetTable().FindRecord(actorDefinition->ai) : nullptr;
    // An index outside the profile's abilities only skips the base weight; the order is still
    // added.
    if (profile && abilityIndex >= 0 && size_t(abilityIndex) < profile->abilities.size()) {
        const AIAbility& ability = profile->abilities[size_t(abilityIndex)];
        const auto baseWeight = ability.weights.find("BaseWeight");
        if (baseWeight != ability.weights.end())
            order.AddWeight(baseWeight->second, baseWeightX);
        else
            LogMissingBaseWeight(actorDefinition->ai.str(), ability.action);
    }
    if (distanceWeights)
        context.AddOptimalDistanceWeights(order);
    if (coverWeights)
        context.AddCoverWeights(order);
    // This term does not depend on the two flags, so each ability order built here gets it.
    context.AddMeleeRangeWeight(order);
    orders.push_back(std::move(order));
}

void intrusive_ptr_add_ref(const Action* action)
{
    // Relaxed is enough, since a new reference is taken by someone who already holds the action or
    // has just made it.
    action->m_references.fetch_add(1, std::memory_order_relaxed);
}

void intrusive_ptr_release(const Action* action)
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // The acquire-release order makes other threads' writes to the action visible before it is
    // deleted.
    if (action->m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete action;
}

} // namespace vek
