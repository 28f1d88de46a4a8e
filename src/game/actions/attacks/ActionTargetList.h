#pragma once

#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <vector>

namespace vek {

struct ActionContext;
struct UserInput;

// The candidate targets of an action that strikes one of a few known entities: the selection, its
// confirmation, and the tactics cursor and pointer with which the player picks. Entities that left the
// world are passed over by every operation. Main thread only.
class ActionTargetList
{
public:
    // The cursor mode while the list is shown: it ignores the pointer, which the list reads itself.
    static constexpr uint32_t kCursorMode = 1;

    virtual ~ActionTargetList();

    // Copies the ids; the tiles of those present are taken now. Clears the selection and both flags.
    void SetTargets(const std::vector<uint32_t>& ids, ActionContext& context);
    void SetSurround(bool surround, bool confirmed);
    // Clears surround: the chosen target alone is struck.
    void Select(uint32_t id, bool confirmed);
    // Selects the first listed target standing on the tile; false when none does or it is selected already.
    bool SelectAtTile(iVector2 tile, ActionContext& context);
    // Selects at the cursor's tile; when that selects nothing new, confirms the selection there is.
    bool Confirm(ActionContext& context);
    // Moves the cursor onto the target whose box the pointer is in, the one with the nearest centre.
    void PickAtPointer(const UserInput& input, ActionContext& context);
    // Selects the nearest target, one behind the actor counting 10 tiles farther.
    void PickDefault(ActionContext& context);
    // True when the input confirmed (or tried to confirm) a target.
    bool HandleInput(UserInput& input, ActionContext& context);
    void End(ActionContext& context);
    // The selected target once confirmed, else 0.
    uint32_t GetConfirmedTarget() const { return SelectionConfirmed ? SelectedTarget : 0; }

    // In the order given (for melee, the hub's adjacency order, which decides ties).
    std::vector<uint32_t> TargetIds;
    // One for each listed target that was present at SetTargets, in the same order.
    std::vector<iVector2> TargetTiles;
    uint32_t SelectedTarget = 0;
    bool SelectionConfirmed = false;
    // After each target the action moves on to the next one not yet struck.
    bool Surround = false;
};

} // namespace vek
