/*
 * Plans a computer actor's order over several calls and copies the result into the actor. Decide
 * builds a queue of calculators on its first call after a Reset, then works it within the budget
 * while they fill the candidate list. Once the queue is empty the candidates are sorted and Choose
 * picks one. ApplyChosenOrder hands it over and resets the controller for the next actor. With the
 * debug browser on, HandleDebugInput has to confirm the choice before it is applied.
 */
#include "game/actions/ai/AIController.h"

#include "engine/foundation/math/Random.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/Action.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/OrderCalculators.h"
#include "game/actions/ai/OrderSelection.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/BarkSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <string>

namespace vek {
namespace {

bool IsSet(const AIWeight& weight)
{
    return weight.Constant != 0.0f || weight.Linear != 0.0f;
}

} // namespace

// Returns true like Succeed, because the result tells RunCalculators that the step is finished,
// not that it worked. The outcome itself is kept in m_succeeded, where a step that names this one
// as its SkipPartner reads it.
bool OrderCalculator::Fail()
{
    m_succeeded = false;
    if (OnFailure)
        m_controller->InsertAfterRunning(OnFailure);
    return true;
}

bool OrderCalculator::Succeed()
{
    m_succeeded = true;
    if (OnSuccess)
        m_controller->InsertAfterRunning(OnSuccess);
    return true;
}

AIController::DebugFlags& AIController::GetDebugFlags()
{
    static DebugFlags flags;
    return flags;
}

AIController::AIController(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    DebugOption(DebugOption::kToggle, "ai", "game debug");
    DebugOption(DebugOption::kToggle, "ai delay", "game debug");
    // The fire-solution search's simulated shots.
    DebugOption(DebugOption::kToggle, "ai aim", "game debug");
}

// Clearing m_built makes the next RunCalculators fill the queue again. m_cursor may keep its old
// value, since Choose sets it together with m_chosen.
void AIController::Reset()
{
    m_orders.clear();
    m_calculators.clear();
    m_chosen = -1;
    m_actorId = 0;
    m_built = false;
}

AIActorContext AIController::ContextFor(Actor& actor) const
{
    return AIActorContext::ForActor(m_owner, m_world, actor);
}

bool AIController::CanPerformNamed(const AIActorContext& context, std::string_view name) const
{
    // The first action with the name settles the answer, even if a later one of the same name
    // could be performed.
    for (const ActionPtr& action : context.TheActor->Actions)
        if (action && action->Definition->GetName().view() == name)
            return action->CanPerform(context);
    return false;
}

OrderCalculatorPtr AIController::MakeApproachCalculator(const AIDefinition& profile)
{
    if (IsSet(profile.weights[AIDefinition::kAdvancedApproachOrderBaseWeight]))
        return std::make_shared<AdvancedApproachOrderCalculator>(*this);
    return std::make_shared<ApproachOrderCalculator>(*this);
}

bool AIController::IsTileExcluded(iVector2 tile) const
{
    return !IsTileUsableForAI(m_owner, m_world, tile);
}

void AIController::KeepClosestTile(Actor& actor, std::vector<iVector2>& tiles, size_t& count) const
{
    if (tiles.empty()) {
        count = 0;
        return;
    }
    const AIActorContext context = ContextFor(actor);
    size_t best = 0;
    int32_t least = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int32_t cost = context.MovedTo(tiles[i]).MinPathCostToEnemy();
        // Strictly less, so the earlier tile wins a tie. If no tile has a path to an enemy, all
        // cost kNoDistance and the first one stays.
        if (i == 0 || cost < least) {
            least = cost;
            best = i;
        }
    }
    // Staying put would be no approach, so a tile from the second half of the list is drawn
    // instead: from index 3 on for 6 tiles. A list holding just the actor's tile still yields that
    // tile.
    if (tiles[best] == context.Tile)
        best = size_t(Random::GetGlobal().RangeInt(int(tiles.size() / 2), int(tiles.size())));
    std::swap(tiles[0], tiles[best]);
    tiles.resize(1);
    count = 1;
}

void AIController::InsertAfterRunning(OrderCalculatorPtr calculator)
{
    if (m_calculators.empty())
        m_calculators.push_back(std::move(calculator));
    else
        m_calculators.insert(m_calculators.begin() + 1, std::move(calculator));
}

bool AIController::AddDirectOrder(Actor& actor, std::vector<AIOrder>& orders)
{
    const AIDefinition& profile = AIDefinition::ForActor(actor);
    const AIWeight& attack = profile.weights[AIDefinition::kAttackOrderBaseWeight];
    // On false nothing was added, and BuildCalculators goes on to normal planning.
    if (!IsSet(attack) || !CanAttack(ContextFor(actor)))
        return false;
    AIOrder order;
    order.Kind = AIOrder::kFire;
    order.Tile = actor.GetTilePosition();
    order.AimAngle = actor.AimTargetAngle;
    order.AddWeight(attack, 0.0f);
    orders.push_back(std::move(order));
    return true;
}

void AIController::BuildCalculators(Actor& actor, std::vector<AIOrder>& orders)
{
    m_built = true;
    // The charged shot's angle is the aim it was charged at.
    if (actor.Charging && AddDirectOrder(actor, orders))
        return;
    const bool canWalk = CanWalk(ContextFor(actor));
    if (actor.Active) {
        auto prepare = std::make_shared<PrepareAttackOrdersCalculator>(*this);
        // The approach is not queued now; it enters right behind the attack step, ahead of fleeing
        // and idling, only if that step fails. An actor that cannot walk gets neither approach nor
        // flight.
        if (canWalk)
            prepare->OnFailure = MakeApproachCalculator(AIDefinition::ForActor(actor));
        Append(prepare);
    }
    if (canWalk)
        Append(std::make_shared<FleeOrdersCalculator>(*this));
    Append(std::make_shared<IdleOrderCalculator>(*this));
}

bool AIController::RunCalculators(Actor& actor, std::vector<AIOrder>& orders, int32_t budget)
{
    if (!m_built)
        BuildCalculators(actor, orders);
    while (budget > 0 && !m_calculators.empty()) {
        // Held while it runs: it inserts behind itself.
        const OrderCalculatorPtr running = m_calculators.front();
        // A skipped step is removed without being evaluated, so its own OnSuccess and OnFailure
        // never join the queue. A step that returns false stays in front and resumes in this loop
        // or, once the budget is spent, in the next call.
        const bool skipped = running->SkipPartner && running->SkipPartner->Succeeded();
        if (skipped || running->Evaluate(actor, orders, budget))
            m_calculators.erase(std::find(m_calculators.begin(), m_calculators.end(), running));
    }
    m_budgetLeft = budget;
    if (!m_calculators.empty())
        return false;
    if (orders.empty()) {
        // Only a queue that never held the idle step gets here; planning still ends in an order.
        AIOrder idle;
        idle.Kind = AIOrder::kIdle;
        orders.push_back(std::move(idle));
    }
    // Stable, so candidates of equal weight keep the order in which the calculators added them and
    // the same seed leads to the same choice.
    std::stable_sort(orders.begin(), orders.end(),
                     [](const AIOrder& a, const AIOrder& b) { return a.Weight > b.Weight; });
    return true;
}

void AIController::Decide(Actor& actor, int32_t budget)
{
    m_actorId = actor.Id;
    // False means that the budget ran out with steps still queued; the partial list stays in
    // m_orders for the next call.
    if (!RunCalculators(actor, m_orders, budget))
        return;
    Choose(actor);
}

void AIController::Choose(const Actor& actor)
{
    const float sigma = AIDefinition::ForActor(actor).orderVariance;
    // Without variance the best candidate is taken and nothing is drawn from the generator.
    if (sigma <= 0.0f) {
        m_chosen = m_cursor = 0;
        return;
    }
    const float best = m_orders.front().Weight;
    std::vector<SelectionEntry> selection;
    selection.reserve(m_orders.size());
    // Each entry carries its distance below the best weight: weights 10, 7 and 4 give 0, 3 and 6.
    // The front is the best only because RunCalculators has sorted the list, and it exists because
    // planning always leaves at least one order.
    for (size_t i = 0; i < m_orders.size(); ++i)
        selection.push_back({&m_orders[i], int32_t(i), 1.0f, best - m_orders[i].Weight, sigma, 0.0f});
    const SelectionEntry* picked = PickWeightedRandom(selection, Random::GetGlobal(), 0.0f);
    m_chosen = picked && size_t(picked->Index) < m_orders.size() ? picked->Index : 0;
    m_cursor = m_chosen;
}

bool AIController::ApplyChosenOrder(Actor& actor)
{
    if (m_orders.empty() || m_chosen < 0 || (GetDebugFlags().ai && !m_confirmed))
        return false;
    // A confirmation is good for one order; the next one needs its own.
    m_confirmed = false;
    const AIOrder& order = m_orders[size_t(m_chosen)];
    const std::string kindName(OrderKindName(order.Kind));
    actor.AiOrder = const_string_ref(kindName);
    actor.AiOrderPending = order.Pending;
    actor.AiOrderWeight = order.Weight;
    actor.AiOrderTile = order.Tile;
    actor.AiOrderAimAngle = order.AimAngle;
    actor.AiOrderTarget = order.TargetId;
    actor.AiOrderAbility = order.AbilityIndex;
    m_owner.GetActorSimulator().GetBarkSimulator().BarkOrder(actor);
    // Must come last: order refers into m_orders, which this clears.
    Reset();
    return true;
}

bool AIController::HandleDebugInput(UserInput& input)
{
    if (!GetDebugFlags().ai || m_orders.empty() || m_chosen < 0)
        return false;
    const int32_t last = int32_t(m_orders.size()) - 1;
    if (input.ConsumeRepeat("move_up")) {
        m_cursor = std::max(0, m_cursor - 1);
        return true;
    }
    if (input.ConsumeRepeat("move_down")) {
        m_cursor = std::min(last, m_cursor + 1);
        return true;
    }
    // The first press on another candidate only moves the choice there; a second press on it
    // confirms. Under aiDelay that second press is consumed without confirming.
    if (input.ConsumePressed("activate")) {
        if (m_cursor != m_chosen)
            m_chosen = m_cursor;
        else if (!GetDebugFlags().aiDelay)
            m_confirmed = true;
        return true;
    }
    // Drops the candidates and the queue, so the next Decide plans from the start with fresh
    // draws.
    if (input.ConsumePressed("cancel")) {
        Reset();
        return true;
    }
    return false;
}

} // namespace vek
