#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/actions/ai/OrderCalculator.h"
#include "game/world/paths/TilePath.h"

#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

namespace vek {

struct AIActorContext;
struct GraphNode;

// Finds the tiles to attack from and queues the attack calculators over them; one call, whatever the budget.
class PrepareAttackOrdersCalculator : public OrderCalculator
{
public:
    using OrderCalculator::OrderCalculator;
    bool Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget) override;

private:
    std::vector<iVector2> m_tiles;
    size_t m_split = 0;
};

// Fire, melee and ability orders at each of its tiles, one tile's evaluation at a time.
class AttackOrdersCalculator : public OrderCalculator
{
public:
    AttackOrdersCalculator(AIController& controller, std::vector<iVector2> tiles)
        : OrderCalculator(controller), m_tiles(std::move(tiles))
    {
    }
    bool Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget) override;

private:
    void AddAbilityOrders(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget);
    void AddFireAndMeleeOrders(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget);
    void AddMeleeOrders(Actor& actor, const AIActorContext& context, bool moved, std::vector<AIOrder>& orders,
                        int32_t& budget);

    std::vector<iVector2> m_tiles;
    size_t m_tileIndex = 0;
    size_t m_countAtStart = 0;
    size_t m_abilityIndex = 0;
    const GraphNode* m_node = nullptr;
    bool m_canWalk = false;
};

// Approach orders along the path to the nearest enemy, from its far end back.
class ApproachOrderCalculator : public OrderCalculator
{
public:
    using OrderCalculator::OrderCalculator;
    bool Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget) override;

private:
    const GraphNode* m_enemyNode = nullptr;
    TilePath m_path;
    size_t m_cursor = 0;
    bool m_madeOrder = false;
};

// Approach orders at the reachable tiles that bring the actor nearer an attack position on one of its four
// nearest targets, weighed by the distance gained.
class AdvancedApproachOrderCalculator : public OrderCalculator
{
public:
    using OrderCalculator::OrderCalculator;
    bool Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget) override;

    // Everything, the followers included: the copy goes on with the tiles this one leaves.
    AdvancedApproachOrderCalculator(const AdvancedApproachOrderCalculator&) = default;

private:
    bool Start(Actor& actor, int32_t& budget);
    void SplitPreferredTiles(Actor& actor, int32_t& budget);
    void TryTile(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget);

    const GraphNode* m_node = nullptr;
    int32_t m_bestDistance = std::numeric_limits<int32_t>::max();
    bool m_pathCostMode = false;
    bool m_madeOrder = false;
    std::vector<iVector2> m_tiles;
    size_t m_cursor = 0;
    std::unordered_set<int32_t> m_targets;
};

// The least exposed reachable tile, the farther from the nearest enemy among equals.
class FleeOrdersCalculator : public OrderCalculator
{
public:
    using OrderCalculator::OrderCalculator;
    bool Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget) override;

private:
    size_t m_cursor = 0;
    std::vector<iVector2> m_tiles;
    iVector2 m_bestTile{0, 0};
    float m_bestDistance = 0.0f;
    int32_t m_bestExposure = 3;
    bool m_found = false;
};

// Staying put, which every queue ends with.
class IdleOrderCalculator : public OrderCalculator
{
public:
    using OrderCalculator::OrderCalculator;
    bool Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget) override;
};

} // namespace vek
