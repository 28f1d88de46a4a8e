#pragma once

#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"
#include "game/actions/Action.h"
#include "game/world/paths/TilePath.h"

#include <cstdint>

namespace vek {

class Simulator;
struct GraphNode;

// Walking: while selected for a crew member it keeps the walk preview, plans a path to the cursor's tile
// (or beside a tapped door or cover) and starts the walk on a second tap or the confirm button; a computer
// actor walks to its order's tile. Performing lasts until the actor has arrived and its landing is over;
// a picked door is then used.
class ActionWalk : public Action
{
public:
    using Action::Action;

    bool CanPerform(const AIActorContext& context) override;
    void Begin(ActionContext& context) override;
    bool HandleInput(UserInput& input, ActionContext& context) override;
    void AutoConfirm(ActionContext& context) override;
    void UpdateSelected(float dt, ActionContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;
    void End(ActionContext& context) override;
    bool IsIdle() const override { return Path.steps.empty() && DoorId == 0; }

    bool HasPath() const { return !Path.steps.empty(); }
    // The actor is following the path.
    bool IsUnderWay() const { return UnderWay; }
    // A door is picked though no steps are needed to use it.
    bool HasDoorOnly() const { return Path.steps.empty() && DoorId != 0; }

    // The planned path, the next step last.
    TilePath Path;
    // Set by the HUD's confirm button, taken by the next input.
    bool ConfirmRequested = false;
    iRect LastTarget{0, 0, 0, 0};
    iVector2 LastTile{-1, -1};
    // The door to use on arrival; 0 for none.
    uint32_t DoorId = 0;
    iVector2 CoverTile{-1, -1};
    bool CoverChosen = false;
    bool UnderWay = false;

private:
    // A plan to the tile; false when there is none.
    bool PlanTo(ActionContext& context, iVector2 tile);
    // Picks a door at the tile that the actor can reach or stands beside.
    bool PickDoor(ActionContext& context, iVector2 tile);
    // Whether the cursor's tile holds a cover object; plans beside it when one side can be reached.
    bool PickCover(ActionContext& context, const UserInput& input);
    void StartWalking(ActionContext& context);
    void UseDoor(ActionContext& context, bool revealNow);
    void ClearPlan();
};

} // namespace vek
