// Orders that move the actor without attacking from the new tile: approach and flee, and staying put.
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIController.h"
#include "game/actions/ai/OrderCalculators.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

#include <algorithm>

namespace vek {
namespace {

// The path search lets the actor walk through tiles that enemies hold.
constexpr int32_t kEnemyBlock = 16;

// Both terms zero means the profile has switched this order off.
bool IsSet(const AIWeight& weight)
{
    return weight.Constant != 0.0f || weight.Linear != 0.0f;
}

bool IsFree(AIController& controller, const Actor& actor, iVector2 tile)
{
    return !controller.GetOwner().GetActorSimulator().FindActorAtTile(tile, &actor, false);
}

} // namespace

// Finds the nearest enemy, then the path to it, then turns path steps into orders one at a time.
// The enemy's node and the path are kept between calls, so the search isn't repeated and later
// steps follow the path as first found. An empty path ends in failure.
bool ApproachOrderCalculator::Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget)
{
    if (budget < 1)
        return false;
    AIController& controller = Controller();
    Simulator& owner = controller.GetOwner();
    const AIDefinition& profile = AIDefinition::ForActor(actor);
    const AIWeight& weight = profile.weights[AIDefinition::kApproachOrderBaseWeight];
    while (true) {
        if (m_state == 0) {
            if (!IsSet(weight) || !controller.CanWalk(controller.ContextFor(actor)))
                return Fail();
            budget -= 1;
            const GameObject* enemy = controller.ContextFor(actor).FindNearestEnemy();
            m_enemyNode = enemy ? owner.GetTileMapSimulator().GetNodeOfEntity(*enemy) : nullptr;
            if (!m_enemyNode)
                return Fail();
            m_state = 1;
        } else if (m_state == 1) {
            budget -= 1;
            owner.GetActorSimulator().GetMovementSimulator().FindPathTo(actor, m_enemyNode->worldTile,
                                                                        kEnemyBlock, m_path);
            m_cursor = 0;
            m_state = 2;
        } else {
            if (m_cursor >= m_path.stepTargets.size())
                return m_madeOrder ? Succeed() : Fail();
            budget -= 1;
            const GraphNode* stepNode = m_path.stepTargets[m_cursor].node;
            // The zero tile is only a filler for a step without a node; the test on stepNode below
            // keeps it from becoming an order.
            iVector2 tile = stepNode ? stepNode->worldTile : iVector2{0, 0};
            // The hover tile replaces the path tile before any test, so exclusion, occupancy and
            // clearance are checked for the place where the actor would really end up.
            if (actor.Definition && actor.Definition->isFlying)
                tile = owner.GetTileMapSimulator().GetHoverTile(*actor.Definition, tile);
            if (stepNode && !controller.IsTileExcluded(tile) && IsFree(controller, actor, tile) &&
                controller.HasFlyingClearance(actor, tile)) {
                const AIActorContext context = controller.ContextFor(actor).MovedTo(tile);
                AIOrder order;
                order.Kind = AIOrder::kApproach;
                order.Tile = tile;
                // Steps nearer the enemy come first and weigh more. On a path of 5 steps, cursor 0
                // gives x = 5 and cursor 4 gives x = 1.
                order.AddWeight(weight, float(m_path.stepTargets.size() - m_cursor));
                context.AddOptimalDistanceWeights(order);
                context.AddCoverWeights(order, &profile.weights[AIDefinition::kApproachExposedWeight]);
                context.AddCamperPenalty(order);
                orders.push_back(std::move(order));
                m_madeOrder = true;
                // The first usable tile settles it. Unusable ones before it are still passed over,
                // so the order isn't always for the very last step.
                if (profile.onlyApproachEnd)
                    return Succeed();
            }
            // Rejected steps move the cursor as well and have cost their unit, which bounds the
            // work on a long blocked path.
            ++m_cursor;
        }
        if (budget < 1)
            return false;
    }
}

// Collects the tiles within walking and running range, keeps the best one seen so far, and makes a
// single order from it at the end. The best tile and its two measures live in members, so the
// comparison carries on correctly after a pause.
bool FleeOrdersCalculator::Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget)
{
    if (budget < 1)
        return false;
    AIController& controller = Controller();
    Simulator& owner = controller.GetOwner();
    const AIDefinition& profile = AIDefinition::ForActor(actor);
    const AIWeight& weight = profile.weights[AIDefinition::kFleeOrderBaseWeight];
    while (true) {
        if (m_state == 0) {
            if (!IsSet(weight) || !controller.CanWalk(controller.ContextFor(actor)))
                return Fail();
            const GraphNode* node = owner.GetTileMapSimulator().GetNodeOfEntity(actor);
            if (!node)
                return Fail();
            const ActorDefinition& definition = *actor.ActorDef;
            owner.GetActorSimulator().GetMovementSimulator().FindReachableTilesInCostRange(
                actor, node->worldTile, m_tiles, 0.0f, definition.walkDistance + definition.runDistance);
            budget -= 1;
            m_state = 1;
        } else if (m_state == 1) {
            if (m_cursor < m_tiles.size()) {
                const iVector2 tile = m_tiles[m_cursor];
                if (!controller.IsTileExcluded(tile)) {
                    const AIActorContext context = controller.ContextFor(actor).MovedTo(tile);
                    const int32_t exposure = context.BestLineOfFire(profile.maxTargetRange);
                    const float distance = context.NearestEnemyDistanceWithin(profile.maxTargetRange);
                    // Lower exposure wins whatever the distance; distance decides only between
                    // equals, and a full tie goes to the later tile. After a tile with exposure 2
                    // at distance 400, one with 1 at 100 takes over, and then one with 1 at 300.
                    // Since m_bestExposure starts at 3, a tile above that is never chosen.
                    if (exposure < m_bestExposure ||
                        (exposure == m_bestExposure && distance >= m_bestDistance)) {
                        m_bestTile = tile;
                        m_bestDistance = distance;
                        m_bestExposure = exposure;
                        m_found = true;
                    }
                    budget -= 1;
                }
                // Excluded tiles are passed over too, but without spending budget.
                ++m_cursor;
            } else {
                m_state = 2;
            }
        } else {
            // Reached with nothing found when there were no tiles or none qualified.
            if (!m_found)
                return Fail();
            budget -= 1;
            // The weight depends on where the actor stands now, not on the chosen tile: the closer
            // the enemy is at present, the stronger the wish to leave.
            const AIActorContext context = controller.ContextFor(actor);
            const GameObject* enemy = context.FindNearestEnemy();
            const int32_t cost = enemy ? context.PathCostTo(enemy->GetTilePosition()) : 0;
            // With an optimal distance of 8, a path cost of 5 gives x = 3, while a cost of 12 is
            // clamped to 0. Without an enemy x is 0, so only the constant part counts.
            const float x = enemy ? float(std::max(profile.optimalEnemyDistance - cost, 0)) : 0.0f;
            AIOrder order;
            order.Kind = AIOrder::kFlee;
            order.Tile = m_bestTile;
            order.AddWeight(weight, x);
            orders.push_back(std::move(order));
            return Succeed();
        }
        if (budget < 1)
            return false;
    }
}

// Finishes in one call and ignores the budget, so an idle order is added even when no units are
// left. It has to run after the other calculators, because it looks at the orders they have put in
// the list.
bool IdleOrderCalculator::Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t&)
{
    const AIDefinition& profile = AIDefinition::ForActor(actor);
    AIOrder order;
    order.Kind = AIOrder::kIdle;
    const AIWeight& base = profile.weights[AIDefinition::kIdleOrderBaseWeight];
    if (IsSet(base))
        order.AddWeight(base, 0.0f);
    const AIWeight& preferAttack = profile.weights[AIDefinition::kIdlePreferAttackWeight];
    // Whatever is neither a move nor an approach counts, so a flee order sets this as well. The
    // idle order itself would match too, which is why it is added to the list only afterwards.
    const bool attackFound = std::any_of(orders.begin(), orders.end(), [](const AIOrder& o) {
        return o.Kind != AIOrder::kMove && o.Kind != AIOrder::kApproach;
    });
    if (IsSet(preferAttack) && attackFound)
        order.AddWeight(preferAttack, 0.0f);
    // Cover is judged at the actor's present tile, as the context isn't moved.
    Controller().ContextFor(actor).AddCoverWeights(order);
    orders.push_back(std::move(order));
    return Succeed();
}

} // namespace vek
