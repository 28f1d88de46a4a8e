/*
 * Scores reachable tiles by how much closer they bring the actor to an attack position, in steps
 * that pause once the budget falls below one. Evaluate moves through m_state: Start picks the
 * targets and the distance to beat, the next state collects tiles, the third splits them for
 * flying actors, and the last hands one tile per turn to TryTile. The members carry all progress
 * between calls. The targets, the tiles and the distance to beat must be settled before the first
 * tile is tried.
 */
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIController.h"
#include "game/actions/ai/OrderCalculators.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vek {
namespace {

// One trial tile costs at most this many units.
constexpr size_t kNearestTargets = 4;

} // namespace

// Each pass moves m_state or m_cursor on before the budget test at the bottom, so a later call
// neither repeats nor skips a step. A single step may overdraw: with a budget of 1 and four
// targets, a tile whose distance is measured leaves -3.
bool AdvancedApproachOrderCalculator::Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget)
{
    if (budget < 1)
        return false;
    AIController& controller = Controller();
    while (true) {
        if (m_state == 0) {
            if (!Start(actor, budget))
                return Fail();
            m_state = 1;
        } else if (m_state == 1) {
            const ActorDefinition& definition = *actor.ActorDef;
            controller.GetOwner().GetActorSimulator().GetMovementSimulator().FindReachableTilesInCostRange(
                actor, m_node->worldTile, m_tiles, 0.0f, definition.walkDistance + definition.runDistance);
            budget -= 1;
            m_state = 2;
        } else if (m_state == 2) {
            if (actor.Definition && actor.Definition->isFlying)
                SplitPreferredTiles(actor, budget);
            if (m_tiles.empty())
                return Fail();
            m_state = 3;
        } else {
            if (m_cursor >= m_tiles.size())
                return m_madeOrder ? Succeed() : Fail();
            TryTile(actor, orders, budget);
            ++m_cursor;
        }
        if (budget < 1)
            return false;
    }
}

// The preferred hovering tiles first; the others only when those give no order.
void AdvancedApproachOrderCalculator::SplitPreferredTiles(Actor& actor, int32_t& budget)
{
    size_t preferred = 0;
    Controller().PreferFlyingTiles(actor, m_tiles, preferred);
    budget -= 1;
    // With no preferred tile, or nothing but preferred ones, a single list is enough and m_tiles
    // stays whole.
    if (preferred == 0 || preferred >= m_tiles.size())
        return;
    // The copy must be taken before OnFailure is replaced: it inherits the old follower, so the
    // chain becomes this calculator, the leftover tiles, then whatever was due on failure. It
    // shares the targets and the distance to beat, and its cursor is still 0.
    auto rest = std::make_shared<AdvancedApproachOrderCalculator>(*this);
    rest->m_state = 3;
    rest->m_tiles.assign(m_tiles.begin() + std::ptrdiff_t(preferred), m_tiles.end());
    OnFailure = rest;
    m_tiles.resize(preferred);
}

bool AdvancedApproachOrderCalculator::Start(Actor& actor, int32_t& budget)
{
    AIController& controller = Controller();
    AIActorContext context = controller.ContextFor(actor);
    m_node = controller.GetOwner().GetTileMapSimulator().GetNodeOfEntity(actor);
    if (!controller.CanWalk(context) || !m_node)
        return false;
    std::vector<GameObject*> gathered;
    context.GatherTargets(gathered);
    for (const GameObject* target : gathered)
        m_targets.insert(int32_t(target->Id));
    if (m_targets.empty())
        return false;
    if (m_targets.size() > kNearestTargets) {
        // By distance, then by id, so that one seed keeps the same four.
        std::vector<std::pair<float, int32_t>> byDistance;
        const fpVector2 centre = actor.Body.GetBoxCentre();
        for (const int32_t id : m_targets) {
            const Entity* entity = controller.GetWorld().Registry.FindEntity(uint32_t(id));
            // An id without an entity sorts behind the real distances. Squared values are enough
            // for ordering: offsets of 3 and 4 give 25 rather than 5.
            float d = std::numeric_limits<float>::max();
            if (entity) {
                const fpVector2 apart = entity->Body.GetBoxCentre() - centre;
                d = apart.x * apart.x + apart.y * apart.y;
            }
            byDistance.emplace_back(d, id);
        }
        std::sort(byDistance.begin(), byDistance.end());
        m_targets.clear();
        for (size_t i = 0; i < kNearestTargets; ++i)
            m_targets.insert(byDistance[i].second);
        budget -= 1;
    }
    context.Targets = &m_targets;
    if (!(actor.Definition && actor.Definition->isFlying))
        m_bestDistance = context.MinAttackDistance();
    // From here on the start and the trial tiles are both measured by path cost, since a path cost
    // can't be compared with an attack distance.
    if (m_bestDistance == AIActorContext::kNoDistance) {
        m_pathCostMode = true;
        m_bestDistance = context.MinPathCostToEnemy();
    }
    budget -= 1;
    return m_bestDistance != AIActorContext::kNoDistance;
}

void AdvancedApproachOrderCalculator::TryTile(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget)
{
    AIController& controller = Controller();
    const iVector2 tile = m_tiles[m_cursor];
    const bool flying = actor.Definition && actor.Definition->isFlying;
    if (controller.IsTileExcluded(tile) ||
        controller.GetOwner().GetActorSimulator().FindActorAtTile(tile, &actor, flying))
        return;
    AIActorContext context = controller.ContextFor(actor).MovedTo(tile);
    context.Targets = &m_targets;
    const int32_t distance = m_pathCostMode ? context.MinPathCostToEnemy() : context.MinAttackDistance();
    budget -= int32_t(m_targets.size());
    if (distance >= m_bestDistance)
        return;
    const AIDefinition& profile = AIDefinition::ForActor(actor);
    // The gain is taken against the starting distance, which stays fixed over all tiles. From 10
    // down to 7 it is 3, and the weight gets x = 4 instead if 7 is within walkDistance, favouring
    // tiles already that close.
    const float gained = float(m_bestDistance - distance);
    AIOrder order;
    order.Kind = AIOrder::kApproach;
    order.Tile = tile;
    order.AddWeight(profile.weights[AIDefinition::kAdvancedApproachOrderBaseWeight],
                    float(distance) <= actor.ActorDef->walkDistance ? gained + 1.0f : gained);
    context.AddCoverWeights(order, &profile.weights[AIDefinition::kApproachExposedWeight]);
    orders.push_back(std::move(order));
    m_madeOrder = true;
}

} // namespace vek
