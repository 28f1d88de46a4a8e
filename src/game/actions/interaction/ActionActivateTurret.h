#pragma once

#include "game/actions/Action.h"

namespace vek {

// A turret's wake-up: it raises its weapon ("aim"), activates itself as an interactive object and waits
// until its aim has settled. The AI offers it only with an enemy near.
class ActionActivateTurret : public Action
{
public:
    // The most either wait may last before the action gives up and finishes.
    static constexpr float kWaitLimit = 3.0f;
    static constexpr float kSettledAngle = 1e-5f;

    using Action::Action;

    void Begin(ActionContext&) override;
    void UpdatePerform(float dt, ActionContext& context) override;
    void AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                     std::vector<AIOrder>& orders) override;

    // The turret is in "Aim" and its aim still turns.
    bool WaitingForAim = false;
    // Seconds of the current wait.
    float WaitTime = 0.0f;

private:
    // True once the wait has run out; it is logged.
    bool WaitedTooLong(float dt, const ActionContext& context, const char* what);
};

} // namespace vek
