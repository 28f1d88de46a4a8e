#pragma once

#include "game/actions/Action.h"

namespace vek {

class GroupDefinition;

// After a second of "specialActivate", the members of the "SpawnGroup" group join at the best spawn point.
class ActionSpawnGroup : public Action
{
public:
    using Action::Action;

    // Also unavailable without a spawn point or group, or when a member's spawn limit is reached.
    bool CanPerform(const AIActorContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;
    void AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                     std::vector<AIOrder>& orders) override;

    // The group named by "SpawnGroup", or null.
    const GroupDefinition* GetGroup() const;

    float AnimationTimer = 0.0f;
};

} // namespace vek
