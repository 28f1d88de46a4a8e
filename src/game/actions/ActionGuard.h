#pragma once

#include "game/actions/Action.h"

namespace vek {

// The guard action as far as the HUD drives it; its turn behaviour comes with the unit actions.
class ActionGuard : public Action
{
public:
    using Action::Action;

    static constexpr float kConfirmDelay = 0.2f;

    // The guard button: the delay is over, so the guard is performed in the next frame.
    void ResetConfirmDelay() { ConfirmTimer = kConfirmDelay; }
    // The end-turn release while the guard is selected, within its delay.
    void RequestConfirm()
    {
        if (ConfirmTimer < kConfirmDelay)
            EndRequested = true;
    }

    // Seconds since the guard was selected.
    float ConfirmTimer = 0.0f;
    bool EndRequested = false;
};

} // namespace vek
