#pragma once

#include "game/actions/Action.h"

namespace vek {

// Puts its "Modifier" on the actor (or refreshes it), its "AreaModifier" on the actors around it, and may
// cost it "TakeDamage" hit points.
class ActionSetModifier : public Action
{
public:
    using Action::Action;

    // Unavailable while the actor already has the modifier.
    bool CanPerform(const AIActorContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;
};

} // namespace vek
