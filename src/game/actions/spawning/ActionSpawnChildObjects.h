#pragma once

#include "game/actions/Action.h"

namespace vek {

// Asks for the objects that the actor's definition carries on its bones; an attached child cannot.
class ActionSpawnChildObjects : public Action
{
public:
    using Action::Action;

    bool CanPerform(const AIActorContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;
    void AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                     std::vector<AIOrder>& orders) override;
    // In the first round, and for an attached child always, the cooldown starts anew at each turn change.
    void OnGranted(ActionContext& context) override;
};

} // namespace vek
