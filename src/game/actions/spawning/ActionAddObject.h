#pragma once

#include "game/actions/Action.h"

namespace vek {

// Places "GameObject", or else "Actor", at the corner of the actor's tile at once.
class ActionAddObject : public Action
{
public:
    using Action::Action;

    void UpdatePerform(float dt, ActionContext& context) override;
};

} // namespace vek
