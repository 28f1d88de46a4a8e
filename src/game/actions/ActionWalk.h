#pragma once

#include "game/actions/Action.h"
#include "game/world/paths/TilePath.h"

namespace vek {

// The walk action as far as the tactics cursor reads it; its behaviour comes with the unit actions.
class ActionWalk : public Action
{
public:
    using Action::Action;

    bool HasPath() const { return !Path.steps.empty(); }
    bool IsUnderWay() const { return UnderWay; }

    // The planned path, steps from the destination back.
    TilePath Path;
    // The actor is following the path.
    bool UnderWay = false;
    // A destination is chosen though no path is queued yet.
    bool TargetSet = false;
    // The HUD asks the walk to start along its preview.
    bool ConfirmRequested = false;
};

} // namespace vek
