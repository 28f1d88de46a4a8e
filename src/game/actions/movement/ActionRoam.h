#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/actions/Action.h"
#include "game/world/paths/TilePath.h"

#include <cstdint>
#include <string>

namespace vek {

class GameObject;

// The player's free movement outside combat: a tap walks the actor along a path (and uses the object or
// talks to the character it lands on), keys and a held pointer step it one direction at a time, and doors
// on the way open as it goes. Stays selected for as long as roaming lasts.
class ActionRoam : public Action
{
public:
    // A held pointer moves the actor after this long, when it is this far from the view's centre.
    static constexpr float kHoldDelay = 0.5f;
    static constexpr float kHoldDeadZone = 100.0f;
    // Doors this far ahead open on the way.
    static constexpr float kDoorReach = 300.0f;
    static constexpr float kLadderDoorReach = 360.0f;

    using Action::Action;

    bool HandleInput(UserInput& input, ActionContext& context) override;
    void UpdateSelected(float dt, ActionContext& context) override;

    // The path the tap planned: its step targets hold the destination first and the next node last.
    TilePath RoamPath;
    // This frame's wanted step, each axis -1, 0 or 1.
    iVector2 Direction{0, 0};
    iVector2 LadderMemory{0, 0};
    float HoldTimer = 0.0f;
    bool Holding = false;
    // A key move gave the camera back to the automatic mode.
    bool CameraHandedBack = false;
    // The "activate" action to select once the destination is reached; empty for none.
    std::string PendingAction;
    // A hatch to open once the path is done; 0 for none.
    uint32_t Door = 0;

private:
    void ResetRoam();
    void HandleTap(const fpVector2& at, ActionContext& context);
    // A hatch is entered from the cheaper of its two sides; the door becomes the hatch.
    void AimAtHatch(const GameObject& hatch, iVector2& target, ActionContext& context);
    void HandleHold(const UserInput& input, ActionContext& context);
    void SelectPendingAction(ActionContext& context);
    void SteerAlongPath(ActionContext& context);
};

} // namespace vek
