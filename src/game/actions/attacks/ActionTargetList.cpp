/*
 * Turns cursor, pointer and button input into one selected and confirmed target out of a list of
 * entity ids. HandleInput first moves the cursor to what the pointer is over, then confirms on a
 * click or activation, and otherwise lets the selection follow a cursor that is not in mouse mode.
 * A target that is not yet selected takes two confirmations, one to select it and one to confirm
 * it. Selection looks up each target's current tile, while the cursor's path uses the tiles stored
 * by SetTargets.
 */
#include "game/actions/attacks/ActionTargetList.h"

#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/ActionContext.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <cstdlib>
#include <limits>

namespace vek {
namespace {

// An actor's tile is where its walk ends.
bool FindTargetTile(const World& world, uint32_t id, iVector2& tile)
{
    // When the id is not found, the output tile is left untouched, so callers must test the result
    // before using it.
    const GameObject* object = world.Registry.FindGameObject(id);
    if (!object)
        return false;
    tile =
        object->IsActor() ? static_cast<const Actor*>(object)->GetTilePosition() : object->GetTilePosition();
    return true;
}

int32_t Sign(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}

} // namespace

ActionTargetList::~ActionTargetList() = default;

void ActionTargetList::SetTargets(const std::vector<uint32_t>& ids, ActionContext& context)
{
    TargetIds = ids;
    TargetTiles.clear();
    // An id that is not found stays in TargetIds but adds no tile, so the two lists can differ in
    // length and must not be indexed together.
    for (const uint32_t id : TargetIds) {
        iVector2 tile;
        if (FindTargetTile(context.TheWorld, id, tile))
            TargetTiles.push_back(tile);
    }
    SelectedTarget = 0;
    SelectionConfirmed = false;
    Surround = false;
}

void ActionTargetList::SetSurround(bool surround, bool confirmed)
{
    Surround = surround;
    SelectionConfirmed = confirmed;
}

void ActionTargetList::Select(uint32_t id, bool confirmed)
{
    SelectedTarget = id;
    SelectionConfirmed = confirmed;
    Surround = false;
}

bool ActionTargetList::SelectAtTile(iVector2 tile, ActionContext& context)
{
    for (const uint32_t id : TargetIds) {
        iVector2 at;
        if (!FindTargetTile(context.TheWorld, id, at) || at != tile)
            continue;
        // Confirm reads this false as leave to confirm the target that is already selected.
        if (id == SelectedTarget)
            return false;
        SelectedTarget = id;
        return true;
    }
    return false;
}

bool ActionTargetList::Confirm(ActionContext& context)
{
    const bool selectedNew = SelectAtTile(context.TheWorld.Cursor.GetTile(), context);
    // With A selected and the cursor on B, the first call selects B and the second confirms it. On
    // a tile without a listed target, the existing selection is confirmed.
    if (!selectedNew && SelectedTarget != 0)
        SelectionConfirmed = true;
    return selectedNew;
}

void ActionTargetList::PickAtPointer(const UserInput& input, ActionContext& context)
{
    const PointerState& pointer = input.pointer;
    if (!pointer.active || TargetIds.empty())
        return;
    World& world = context.TheWorld;
    const fpVector2 at = TransformPoint(world.Camera.inverseView, pointer.position);
    float nearest = std::numeric_limits<float>::infinity();
    const GameObject* picked = nullptr;
    for (const uint32_t id : TargetIds) {
        const GameObject* object = world.Registry.FindGameObject(id);
        if (!object)
            continue;
        const PhysicsBody& body = object->Body;
        const fpVector2 origin = body.GetPosition() + body.BoxOrigin;
        // The left and top edges belong to the box and the right and bottom ones do not, so a
        // point on the border of two adjoining boxes falls in only one of them.
        if (at.x < origin.x || at.y < origin.y || at.x >= origin.x + body.BoxSize.x ||
            at.y >= origin.y + body.BoxSize.y)
            continue;
        // Squared distances order the same way as real ones. On a tie the earlier target in the
        // list stays picked.
        const float distance = (at - body.GetBoxCentre()).LengthSquared();
        if (distance < nearest) {
            nearest = distance;
            picked = object;
        }
    }
    if (!picked)
        return;
    iVector2 tile;
    FindTargetTile(world, picked->Id, tile);
    world.Cursor.PlaceOn(tile);
    // Marked after the cursor has been placed, so HandleInput sees the click in the same frame and
    // confirms at the new tile.
    if (pointer.pressed)
        world.Cursor.MarkClicked();
}

void ActionTargetList::PickDefault(ActionContext& context)
{
    const Actor& actor = context.TheActor;
    const iVector2 from = actor.GetTilePosition();
    const int32_t facing = Sign(actor.Facing.x);
    int32_t best = std::numeric_limits<int32_t>::max();
    uint32_t picked = 0;
    iVector2 pickedTile;
    for (const uint32_t id : TargetIds) {
        iVector2 tile;
        if (!FindTargetTile(context.TheWorld, id, tile))
            continue;
        const int32_t dx = tile.x - from.x, dy = tile.y - from.y;
        const bool behind = dx != 0 && Sign(float(dx)) != facing;
        // For an actor on (5, 5) facing right, a target on (4, 5) scores 1 + 10 = 11 and one on
        // (8, 5) scores 3, so the farther one in front wins. A target in the same column never
        // counts as behind.
        const int32_t score = std::abs(dx) + std::abs(dy) + (behind ? 10 : 0);
        if (score < best) {
            best = score;
            picked = id;
            pickedTile = tile;
        }
    }
    if (picked == 0)
        return;
    SelectedTarget = picked;
    context.TheWorld.Cursor.PlaceOn(pickedTile);
    // A click left from before must not confirm a target the player has not chosen.
    context.TheWorld.Cursor.ClearClicked();
}

bool ActionTargetList::HandleInput(UserInput& input, ActionContext& context)
{
    TacticsCursor& cursor = context.TheWorld.Cursor;
    cursor.Activate(kCursorMode);
    cursor.SetPath(TargetTiles);
    PickAtPointer(input, context);
    const bool clicked = cursor.WasClicked();
    // Read into a variable before the test, so the press is consumed even when a click already
    // confirms.
    const bool activate = input.ConsumePressed("activate");
    if (clicked || activate) {
        Confirm(context);
        return true;
    }
    // Keys or a pad move the cursor; the selection follows it.
    if (!cursor.IsMouseMode())
        SelectAtTile(cursor.GetTile(), context);
    return false;
}

void ActionTargetList::End(ActionContext& context)
{
    context.TheWorld.Cursor.Deactivate();
}

} // namespace vek
