#pragma once

#include "game/actions/Action.h"
#include "game/world/paths/TilePath.h"

namespace vek {

// The walk action as far as the tactics cursor reads it. A stand-in until the walk rules exist: it stays
// selected, neither confirmed by the AI nor performed.
class ActionWalk : public Action
{
public:
    using Action::Action;

    void AutoConfirm(ActionContext&) override {}
    void UpdateSelected(float, ActionContext&) override {}
    bool IsIdle() const override { return !UnderWay; }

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
