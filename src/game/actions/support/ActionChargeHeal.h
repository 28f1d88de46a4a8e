#pragma once

#include "game/actions/Action.h"

namespace vek {

// Spends every charge of the actor's "chargebeam" perk on healing itself: the more charges, the larger the
// step of its charge-heal perk.
class ActionChargeHeal : public Action
{
public:
    using Action::Action;

    // Unavailable while the actor is unhurt, or hurt with a charge perk that holds no charge.
    bool CanPerform(const AIActorContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;
};

} // namespace vek
