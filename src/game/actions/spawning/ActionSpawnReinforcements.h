#pragma once

#include "game/actions/Action.h"

#include <string>

namespace vek {

// After a second of "specialActivate", a forced reinforcement wave of the current tier. The turns since
// its last use, kept in the actor's properties under CounterKey, weigh it for the AI.
class ActionSpawnReinforcements : public Action
{
public:
    static constexpr const char* kCounterPrefix = "TurnsSinceUse_";

    explicit ActionSpawnReinforcements(std::shared_ptr<const ActionDefinition> definition);

    void UpdatePerform(float dt, ActionContext& context) override;
    void AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                     std::vector<AIOrder>& orders) override;
    // One more turn since the last use, unless the action is disabled on the actor.
    void OnGranted(ActionContext& context) override;

    float AnimationTimer = 0.0f;
    const std::string CounterKey;
};

} // namespace vek
