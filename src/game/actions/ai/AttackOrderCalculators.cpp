// Where the actor could attack from, and its fire, melee and ability orders there.
#include "engine/foundation/math/Random.h"
#include "game/actions/Action.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIController.h"
#include "game/actions/ai/OrderCalculators.h"
#include "game/actions/ai/OrderSelection.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

#include <algorithm>

namespace vek {
namespace {

// A weight with both terms zero counts as switched off. Callers use this to leave out whole order
// kinds, not just the term.
bool IsSet(const AIWeight& weight)
{
    return weight.Constant != 0.0f || weight.Linear != 0.0f;
}

// Any listed ability is enough here, whatever its weights, because abilities are judged later,
// tile by tile.
bool CanAttackAtAll(const AIDefinition& profile)
{
    return IsSet(profile.weights[AIDefinition::kAttackOrderBaseWeight]) ||
           IsSet(profile.weights[AIDefinition::kMeleeOrderBaseWeight]) ||
           IsSet(profile.weights[AIDefinition::kDestroyCoverOrderBaseWeight]) || !profile.abilities.empty();
}

// Returns the first action with that name, or null when the actor has none. The pointer is
// borrowed from actor.Actions.
Action* FindActionNamed(Actor& actor, const std::string& name)
{
    for (const ActionPtr& action : actor.Actions)
        if (action && action->Definition->GetName().view() == name)
            return action.get();
    return nullptr;
}

} // namespace

// Splits the candidate tiles at m_split: attackA gets the part before it, attackB the rest. The
// order in which attackA, approach and attackB run is then set through the queue and the follower
// links. It succeeds even if no order comes of it, since it only prepares the others.
bool PrepareAttackOrdersCalculator::Evaluate(Actor& actor, std::vector<AIOrder>&, int32_t& budget)
{
    AIController& controller = Controller();
    const AIDefinition& profile = AIDefinition::ForActor(actor);
    if (!CanAttackAtAll(profile))
        return Fail();
    const GraphNode* node = controller.GetOwner().GetTileMapSimulator().GetNodeOfEntity(actor);
    if (!node)
        return Fail();
    const bool canWalk = controller.CanWalk(controller.ContextFor(actor));
    // The actor's own tile goes first and is the only one if it can't walk, so attacking from the
    // spot is still considered.
    m_tiles.assign(1, node->worldTile);
    m_split = 1;
    if (canWalk) {
        std::vector<iVector2> reachable;
        controller.GetOwner().GetActorSimulator().GetMovementSimulator().FindReachableTilesInCostRange(
            actor, node->worldTile, reachable, 0.0f, actor.ActorDef->walkDistance);
        // The own tile is already in the list, and a second entry would produce its orders twice.
        for (const iVector2 tile : reachable)
            if (tile != node->worldTile)
                m_tiles.push_back(tile);
        budget -= 1;
        // By default all tiles belong to attackA and there is no attackB. The two steps below may
        // lower the split. If it reaches 0, attackA has no tiles, fails, and so passes on to its
        // follower.
        m_split = m_tiles.size();
        if (actor.Definition && actor.Definition->isFlying && actor.ActorDef->walkDistance > 0.0f) {
            controller.PreferFlyingTiles(actor, m_tiles, m_split);
            budget -= 1;
        }
        if (profile.onlyConsiderClosestTiles) {
            controller.KeepClosestTile(actor, m_tiles, m_split);
            budget -= 1;
        }
    }
    auto attackA = std::make_shared<AttackOrdersCalculator>(
        controller, std::vector<iVector2>(m_tiles.begin(), m_tiles.begin() + std::ptrdiff_t(m_split)));
    if (canWalk) {
        OrderCalculatorPtr attackB;
        if (m_split < m_tiles.size())
            attackB = std::make_shared<AttackOrdersCalculator>(
                controller, std::vector<iVector2>(m_tiles.begin() + std::ptrdiff_t(m_split), m_tiles.end()));
        OrderCalculatorPtr approach = controller.MakeApproachCalculator(profile);
        approach->OnFailure = attackB;
        if (profile.alwaysConsiderApproach) {
            // Here the approach runs whether or not attackA found something, so its failure alone
            // must not start attackB. The partner link drops attackB when attackA has succeeded.
            if (attackB)
                attackB->SkipPartner = attackA;
            controller.InsertAfterRunning(approach);
        } else {
            // Here the links form one chain: approach runs only if attackA fails, and attackB only
            // if approach fails too. No partner check is needed.
            attackA->OnFailure = approach;
        }
    }
    // Inserted after the approach so that it comes directly behind the running calculator and
    // ahead of it. attackB's partner check relies on attackA having finished first.
    controller.InsertAfterRunning(attackA);
    return Succeed();
}

// States 1 to 3 repeat for each tile: find the next usable one, go through its abilities, then add
// fire or melee orders. Every state stores its progress before the budget test, so a pause may
// fall between two abilities of the same tile.
bool AttackOrdersCalculator::Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget)
{
    if (budget < 1)
        return false;
    AIController& controller = Controller();
    while (true) {
        switch (m_state) {
        case 0:
            if (!CanAttackAtAll(AIDefinition::ForActor(actor)))
                return Fail();
            m_node = controller.GetOwner().GetTileMapSimulator().GetNodeOfEntity(actor);
            if (!m_node)
                return Fail();
            m_canWalk = controller.CanWalk(controller.ContextFor(actor));
            // The list is shared with calculators that ran earlier, so success is judged by its
            // growth and not by whether it is empty. With 3 orders at the start, 4 at the end
            // means success.
            m_countAtStart = orders.size();
            m_state = 1;
            break;
        case 1:
            // An actor that can't walk may use only the tile it stands on, even if it was handed
            // more.
            while (m_tileIndex < m_tiles.size() &&
                   ((!m_canWalk && m_tiles[m_tileIndex] != m_node->worldTile) ||
                    controller.IsTileExcluded(m_tiles[m_tileIndex])))
                ++m_tileIndex;
            if (m_tileIndex < m_tiles.size()) {
                // Abilities are counted afresh for each tile.
                m_abilityIndex = 0;
                m_state = 2;
            } else {
                m_state = 4;
            }
            break;
        case 2:
            AddAbilityOrders(actor, orders, budget);
            break;
        case 3:
            AddFireAndMeleeOrders(actor, orders, budget);
            ++m_tileIndex;
            m_state = 1;
            break;
        default:
            return orders.size() > m_countAtStart ? Succeed() : Fail();
        }
        if (budget < 1)
            return false;
    }
}

// Handles one ability per call, so that the budget is tested in between. An ability that is absent
// or can't be performed from this tile costs nothing and is passed over.
void AttackOrdersCalculator::AddAbilityOrders(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget)
{
    const AIDefinition& profile = AIDefinition::ForActor(actor);
    if (m_abilityIndex >= profile.abilities.size()) {
        m_state = 3;
        return;
    }
    const AIActorContext context = Controller().ContextFor(actor).MovedTo(m_tiles[m_tileIndex]);
    Action* action = FindActionNamed(actor, profile.abilities[m_abilityIndex].action);
    if (action && action->CanPerform(context)) {
        action->AddAIOrders(context, int32_t(m_abilityIndex), orders);
        budget -= 1;
    }
    ++m_abilityIndex;
}

// Firing takes precedence: once a fire order is made, melee and cover are not looked at for this
// tile. The work costs one unit, plus one for a fire order or for a melee search.
void AttackOrdersCalculator::AddFireAndMeleeOrders(Actor& actor, std::vector<AIOrder>& orders,
                                                   int32_t& budget)
{
    budget -= 1;
    AIController& controller = Controller();
    const AIDefinition& profile = AIDefinition::ForActor(actor);
    const iVector2 tile = m_tiles[m_tileIndex];
    const AIActorContext context = controller.ContextFor(actor).MovedTo(tile);
    const bool moved = tile != m_node->worldTile;
    const AIWeight& attack = profile.weights[AIDefinition::kAttackOrderBaseWeight];
    uint32_t target = 0;
    float angle = 0.0f;
    bool coversIgnored = false;
    if (IsSet(attack) && controller.CanAttack(context) &&
        context.FindFireSolution(target, angle, coversIgnored, profile.maxTargetRange)) {
        budget -= 1;
        AIOrder order;
        order.Kind = AIOrder::kFire;
        order.Tile = tile;
        order.AimAngle = angle;
        order.TargetId = target;
        // With x = 0 only the constant part counts: Constant 5 and Linear 2 add 5.
        order.AddWeight(attack, 0.0f);
        const AIWeight& blocking = profile.weights[AIDefinition::kCoverBlockingWeight];
        if (coversIgnored && IsSet(blocking))
            order.AddWeight(blocking, 0.0f);
        // Distance terms are left out only for an actor that stays where it is and whose profile
        // doesn't ask for them there.
        if (profile.checkProximityAtCurrent || moved)
            context.AddOptimalDistanceWeights(order);
        const AIWeight& sameTarget = profile.weights[AIDefinition::kSameTargetPenaltyWeight];
        if (target == actor.LastAiTarget && IsSet(sameTarget))
            order.AddWeight(sameTarget, 0.0f);
        context.AddCoverWeights(order);
        context.AddCamperPenalty(order);
        orders.push_back(std::move(order));
        return;
    }
    if (!controller.CanMelee(context))
        return;
    AddMeleeOrders(actor, context, moved, orders, budget);
    // Considered even when melee orders were just added, so both kinds can compete for the same
    // tile.
    const AIWeight& destroyCover = profile.weights[AIDefinition::kDestroyCoverOrderBaseWeight];
    if (!IsSet(destroyCover))
        return;
    if (const GameObject* cover = context.FindCoverToDestroy()) {
        AIOrder order;
        order.Kind = AIOrder::kMelee;
        order.Tile = tile;
        order.TargetId = cover->Id;
        order.AddWeight(destroyCover, 0.0f);
        orders.push_back(std::move(order));
    }
}

// Adds one order for each adjacent target that passes the filter, for a single unit however many
// there are.
void AttackOrdersCalculator::AddMeleeOrders(Actor& actor, const AIActorContext& context, bool moved,
                                            std::vector<AIOrder>& orders, int32_t& budget)
{
    AIController& controller = Controller();
    const AIDefinition& profile = AIDefinition::ForActor(actor);
    const iVector2 tile = context.Tile;
    const AIWeight& melee = profile.weights[AIDefinition::kMeleeOrderBaseWeight];
    if (!IsSet(melee))
        return;
    budget -= 1;
    std::vector<uint32_t> adjacent;
    controller.GetOwner().GetActorSimulator().CollectAdjacentTargets(actor, tile, true, adjacent);
    // The shuffle keeps the collecting order from deciding which of several equal targets comes
    // first. It draws on the global generator, so moving or skipping this step can change what
    // later users of it get.
    ShuffleIds(adjacent, Random::GetGlobal());
    for (const uint32_t id : adjacent) {
        const GameObject* object = controller.GetWorld().Registry.FindGameObject(id);
        // A target must be listed in the actor's IntegerSet, still exist, and be attackable from
        // this tile.
        if (!actor.IntegerSet.count(int32_t(id)) || !object || !context.IsAttackableTarget(*object))
            continue;
        AIOrder order;
        order.Kind = AIOrder::kMelee;
        order.Tile = tile;
        order.TargetId = id;
        order.AddWeight(melee, 0.0f);
        const AIWeight& continueMelee = profile.weights[AIDefinition::kContinueMeleeWeight];
        // The continuing bonus stands in for the distance terms, so an order gets one or the
        // other, never both.
        if (!profile.checkProximityAtCurrent && !moved) {
            if (IsSet(continueMelee))
                order.AddWeight(continueMelee, 0.0f);
        } else {
            context.AddOptimalDistanceWeights(order);
        }
        context.AddCamperPenalty(order);
        orders.push_back(std::move(order));
    }
}

} // namespace vek
