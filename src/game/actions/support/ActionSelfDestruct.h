#pragma once

#include "game/actions/Action.h"

#include <vector>

namespace vek {

class Entity;

// Removes its actor, whose destruction rules do the rest; the AI orders it when an enemy stands next to it.
class ActionSelfDestruct : public Action
{
public:
    using Action::Action;

    void UpdatePerform(float dt, ActionContext& context) override;
    // One ability order when a target's box reaches into the cells around the actor's tile.
    void AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                     std::vector<AIOrder>& orders) override;

private:
    // Reused by every trial tile of the AI.
    std::vector<Entity*> m_nearby;
};

} // namespace vek
