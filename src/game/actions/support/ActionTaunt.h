#pragma once

#include "game/actions/Action.h"

namespace vek {

// Taunts the enemies around the actor ("Range", farther ones within "LosRange" that see it): their
// "taunt" names the actor, whom alone they then attack.
class ActionTaunt : public Action
{
public:
    using Action::Action;

    void UpdatePerform(float dt, ActionContext& context) override;
};

} // namespace vek
