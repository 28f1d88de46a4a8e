#pragma once

#include "game/actions/Action.h"

namespace vek {

// Ends the actor's turn on guard, after an optional short window in which the HUD may still take it back
// (the setting "Game.ConfirmGuard").
class ActionGuard : public Action
{
public:
    using Action::Action;

    static constexpr float kConfirmDelay = 0.2f;

    void Begin(ActionContext& context) override;
    // Ends the guard unperformed when the HUD asked for it; always consumes the input.
    bool HandleInput(UserInput& input, ActionContext& context) override;
    void AutoConfirm(ActionContext&) override { ResetConfirmDelay(); }
    void UpdateSelected(float dt, ActionContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;

    // The guard button: the delay is over, so the guard is performed in the next frame.
    void ResetConfirmDelay() { ConfirmTimer = kConfirmDelay; }
    // The end-turn release while the guard is selected, within its delay and with the window on.
    void RequestConfirm();
    // How much of the delay has passed, 0..1, for the HUD's progress bar.
    float GetConfirmProgress() const { return ConfirmTimer / kConfirmDelay; }

    // Seconds since the guard was selected, 0 .. kConfirmDelay.
    float ConfirmTimer = 0.0f;
    bool EndRequested = false;
};

} // namespace vek
