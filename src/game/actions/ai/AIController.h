#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/actions/ai/AIOrder.h"
#include "game/actions/ai/OrderCalculator.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace vek {

class Actor;
class AIDefinition;
class Simulator;
class World;
struct AIActorContext;
struct UserInput;

// Plans one order for the computer actor whose turn runs: a queue of calculators works a little each frame
// within a budget, then one candidate is drawn near the best with a Gaussian preference and copied into
// the actor. One per battle, reset between actors.
class AIController
{
public:
    // Units of work one Decide gives the calculators.
    static constexpr int32_t kFrameBudget = 2;

    // Debug switches: "ai" opens the candidate browser, "ai delay" keeps it from confirming a choice. Off
    // unless a debug tool turns them on.
    struct DebugFlags
    {
        bool ai = false;
        bool aiDelay = false;
    };
    static DebugFlags& GetDebugFlags();

    AIController(Simulator& owner, World& world);

    void Reset();
    // The budget is the frame's; a larger one plans in fewer calls (the benchmark's yardstick).
    void Decide(Actor& actor, int32_t budget = kFrameBudget);
    bool ApplyChosenOrder(Actor& actor);
    // The candidate browser: up and down move the cursor, activate picks or confirms, cancel plans again.
    bool HandleDebugInput(UserInput& input);
    void Update(float) {}

    // Works the queue with the budget; true once it is empty and the candidates are sorted, best first.
    bool RunCalculators(Actor& actor, std::vector<AIOrder>& orders, int32_t budget);
    void BuildCalculators(Actor& actor, std::vector<AIOrder>& orders);
    // A charged shot fires where it was aimed: one Fire order, no planning.
    bool AddDirectOrder(Actor& actor, std::vector<AIOrder>& orders);

    bool CanWalk(const AIActorContext& context) const { return CanPerformNamed(context, "walk"); }
    bool CanAttack(const AIActorContext& context) const { return CanPerformNamed(context, "attack"); }
    bool CanMelee(const AIActorContext& context) const { return CanPerformNamed(context, "melee"); }
    OrderCalculatorPtr MakeApproachCalculator(const AIDefinition& profile);
    bool IsTileExcluded(iVector2 tile) const;
    // A flying actor hovers with no standing ground within its "MinFlyHeight" below.
    bool HasFlyingClearance(const Actor& actor, iVector2 tile) const;
    // Moves the tiles a flying actor prefers to the front; count is how many.
    void PreferFlyingTiles(const Actor& actor, std::vector<iVector2>& tiles, size_t& count) const;
    // Leaves the one tile nearest the enemies at the front (a random later one when that is the actor's).
    void KeepClosestTile(Actor& actor, std::vector<iVector2>& tiles, size_t& count) const;

    // Right behind the running calculator, or at the end of an empty queue.
    void InsertAfterRunning(OrderCalculatorPtr calculator);
    void Append(OrderCalculatorPtr calculator) { m_calculators.push_back(std::move(calculator)); }

    AIActorContext ContextFor(Actor& actor) const;
    Simulator& GetOwner() const { return m_owner; }
    World& GetWorld() const { return m_world; }
    const std::vector<AIOrder>& GetOrders() const { return m_orders; }
    int32_t GetChosen() const { return m_chosen; }
    int32_t GetCursor() const { return m_cursor; }
    size_t GetQueueLength() const { return m_calculators.size(); }
    // What the last RunCalculators left of its budget (below 0 when its last step overran).
    int32_t GetBudgetLeft() const { return m_budgetLeft; }

private:
    bool CanPerformNamed(const AIActorContext& context, std::string_view name) const;
    void Choose(const Actor& actor);

    Simulator& m_owner;
    World& m_world;
    // The browser's confirmation and the candidate it shows.
    bool m_confirmed = false;
    int32_t m_cursor = 0;
    uint32_t m_actorId = 0;
    std::vector<AIOrder> m_orders;
    int32_t m_chosen = -1;
    std::deque<OrderCalculatorPtr> m_calculators;
    bool m_built = false;
    int32_t m_budgetLeft = 0;
};

} // namespace vek
