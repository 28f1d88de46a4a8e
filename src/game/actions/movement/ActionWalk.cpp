/*
 * Plans the selected actor's walk from the tactics cursor and carries it out, with a door used at
 * its end when one was picked. Begin and UpdateSelected keep the path preview fresh. When the
 * cursor's tile changes, HandleInput plans from it through PickCover, PlanTo and PickDoor into
 * Path and DoorId. A confirmation then moves Path into the actor's WalkPath, or uses a door within
 * reach on the spot. UpdatePerform waits for the steps to run out before it uses a door still
 * noted in DoorId. AutoConfirm skips the cursor and plans straight to the tile of the AI's order.
 */
#include "game/actions/movement/ActionWalk.h"

#include "engine/runtime/input/UserInput.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/PathTree.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vek {
namespace {

// Cursor mode of a walk: reachable tiles, blocked tiles passed over, the owner's flag and biased steps.
constexpr uint32_t kWalkCursorMode = 60;
constexpr int32_t kUseFunction = 2;
constexpr int32_t kTouchFunction = 8;
constexpr int32_t kStandMask = 1;
constexpr int32_t kCoverSideMask = 2;
constexpr uint32_t kCoverBodies = 192;
// A pop-up cover standing up; in this state it counts only when its own tile cannot be reached.
constexpr int32_t kPopupRaised = 2;
// Looked up among the world's disabled actions once the actor has no movement left and needs an
// action to walk on.
const const_string_ref kRunAction("run");

// False too when there is no default menu definition.
bool ClickableCovers()
{
    const MenuDefinition* menu = MenuDefinition::GetDefault();
    return menu && menu->ClickableCovers;
}

// The step targets run from the destination back, so the front one is the end of the walk. The
// path must not be empty.
iVector2 Destination(const TilePath& path)
{
    return path.stepTargets.front().node->worldTile;
}

} // namespace

// Movement left is enough for either side. At 0 movement with 1 action and "run" not disabled, a
// player-controlled actor may still walk, while a computer-controlled one may not.
bool ActionWalk::CanPerform(const AIActorContext& context)
{
    if (!Action::CanPerform(context) || context.TheActor->Charging)
        return false;
    if (context.MovementLeft > 0.0f)
        return true;
    if (context.ActionsLeft < 1 || context.TheWorld->DisabledActionNames.count(kRunAction) != 0)
        return false;
    return context.Owner->GetActorSimulator().IsPlayerControlled(*context.TheActor);
}

// PickDoor, PlanTo and PickCover copy their paths out of this preview, so it has to be built
// before the first HandleInput plans.
void ActionWalk::Begin(ActionContext& context)
{
    context.Owner.GetActorSimulator().GetMovementSimulator().RebuildPathPreview(context.TheActor);
}

void ActionWalk::UpdateSelected(float, ActionContext& context)
{
    if (context.TheWorld.InputLock.GetValue() < 2)
        context.Owner.GetActorSimulator().GetMovementSimulator().RebuildPathPreview(context.TheActor);
}

// Leaves the cover choice alone; callers reset CoverChosen themselves. With both parts empty,
// HandleInput has nothing to confirm.
void ActionWalk::ClearPlan()
{
    Path.Clear();
    DoorId = 0;
}

// Takes the first door in the physics list that can be used, from here or after a walk. On true,
// DoorId is set and Path leads to the place of use, empty when the actor already stands there. On
// false both are left as they were.
bool ActionWalk::PickDoor(ActionContext& context, iVector2 tile)
{
    World& world = context.TheWorld;
    Actor& actor = context.TheActor;
    MovementSimulator& movement = context.Owner.GetActorSimulator().GetMovementSimulator();
    InteractionSimulator& interaction = context.Owner.GetInteractionSimulator();
    ActorSimulator& actors = context.Owner.GetActorSimulator();
    std::vector<GameObject*> objects;
    context.Owner.GetPhysicsSimulator().FindInteractablesAtTile(tile, objects);
    const PathTree* tree = world.WalkTree.get();
    for (GameObject* object : objects) {
        if (object->Definition->specialType != kSpecialTypeDoor ||
            !interaction.CanInteract(actor.Id, object->Id, kUseFunction, true))
            continue;
        const iVector2 doorTile = object->GetTilePosition();
        // Without a walk tree the door counts as not reached.
        const bool reached = tree && tree->IsReachable(doorTile);
        const auto& doorTiles = world.PreviewDoorTiles;
        const PathPreviewEntry* doorEntry = movement.FindPreviewEntry(doorTile);
        // A door the actor cannot step onto, but which the preview lists, is used from one of its
        // activation tiles.
        if (!reached && std::find(doorTiles.begin(), doorTiles.end(), doorTile) != doorTiles.end()) {
            std::vector<iVector2> tiles;
            movement.FindActivationTiles(*object, tiles);
            const iVector2 own = actor.Node ? actor.Node->worldTile : actor.GetTilePosition();
            if (std::find(tiles.begin(), tiles.end(), own) != tiles.end()) {
                Path.Clear();
                DoorId = object->Id;
                return true;
            }
            bool planned = false;
            for (const iVector2 at : tiles) {
                if (actors.FindActorAtTile(at, &actor, false))
                    continue;
                TilePath candidate;
                movement.CopyPreviewPathTo(at, candidate);
                // The way must not lead through the door's own tile, since that is what the walk
                // is meant to open.
                if (candidate.steps.empty() || MovementSimulator::PathPassesTile(candidate, doorTile))
                    continue;
                // Keeps the cheapest candidate, the earlier one on a tie: of costs 5, 3 and 4, the
                // 5 is taken first, the 3 replaces it and the 4 is dropped. The planned flag is
                // needed because Path may still hold the previous plan, whose cost must not
                // compete.
                if (!planned || candidate.totalCost < Path.totalCost) {
                    Path = std::move(candidate);
                    planned = true;
                }
            }
            if (planned) {
                DoorId = object->Id;
                return true;
            }
            // Every activation tile was occupied or had no usable path; the next object gets its
            // chance, without trying the preview's pick for this door.
            continue;
        }
        // The preview's step for the door starts from the actor's own node, so no walk is needed.
        if (doorEntry && !doorEntry->step.IsEmpty() && actor.Node &&
            doorEntry->step.node->worldTile == actor.Node->worldTile) {
            Path.Clear();
            DoorId = object->Id;
            return true;
        }
        // The preview's own pick of where to use the door from.
        const PathPreviewEntry* entry = movement.FindPreviewEntry(tile);
        if (!entry)
            continue;
        const auto listed = std::find_if(entry->objects.begin(), entry->objects.end(),
                                         [&](const PreviewObject& o) { return o.objectId == object->Id; });
        if (listed == entry->objects.end())
            continue;
        TilePath candidate;
        movement.CopyPreviewPathTo(listed->tile, candidate);
        if (candidate.steps.empty())
            continue;
        Path = std::move(candidate);
        DoorId = object->Id;
        return true;
    }
    return false;
}

// Tries a door on the tile, then a door on the tile of its stand node, then a plain walk to that
// node. True may come with an empty Path, for a door used from where the actor stands; false
// leaves no path and no door.
bool ActionWalk::PlanTo(ActionContext& context, iVector2 tile)
{
    if (PickDoor(context, tile))
        return true;
    DoorId = 0;
    World& world = context.TheWorld;
    const GraphNode* stand = world.Cursor.FindStandNode(tile, kStandMask);
    if (!stand ||
        context.Owner.GetActorSimulator().FindActorAtTile(stand->worldTile, &context.TheActor, false)) {
        Path.Clear();
        return false;
    }
    Path.Clear();
    if (PickDoor(context, stand->worldTile))
        return true;
    context.Owner.GetActorSimulator().GetMovementSimulator().CopyPreviewPathTo(stand->worldTile, Path);
    return !Path.steps.empty();
}

// True means the tile holds a cover and has been dealt with, even when neither side could be
// planned. False leaves the plan untouched, and HandleInput treats the tile as an ordinary one.
bool ActionWalk::PickCover(ActionContext& context, const UserInput&)
{
    World& world = context.TheWorld;
    TacticsCursor& cursor = world.Cursor;
    GraphNode* stand = cursor.FindStandNode(cursor.GetTile(), kStandMask);
    uint32_t id = 0;
    if (!stand || !context.Owner.GetPhysicsSimulator().FindEntityOnTile(stand->worldTile, kCoverBodies, id))
        return false;
    const GameObject* object = world.Registry.GameObjects.Find(id);
    if (!object)
        return false;
    const int32_t type = object->Definition->specialType;
    const bool reachable = world.WalkTree && world.WalkTree->IsReachable(object->GetTilePosition());
    // A pop-up cover in state 0 or 1 always counts, in state 2 only while its tile is unreachable,
    // and from 3 on never.
    const bool cover =
        type == kSpecialTypeCover || type == kSpecialTypeCoverSingle ||
        (type == kSpecialTypeCoverPopup &&
         (object->OccupancyState < kPopupRaised || (object->OccupancyState == kPopupRaised && !reachable)));
    if (!cover)
        return false;
    if (cursor.WasClicked()) {
        // The tap must land on the object itself.
        const fpVector2 at = cursor.GetPosition();
        const PhysicsBody& body = object->Body;
        const fpVector2 origin = body.GetPosition() + body.BoxOrigin;
        // The right and far edges are outside: a box from x 100 with width 64 takes 100 up to, but
        // not including, 164.
        if (at.x < origin.x || at.y < origin.y || at.x >= origin.x + body.BoxSize.x ||
            at.y >= origin.y + body.BoxSize.y)
            return false;
    }
    MovementSimulator& movement = context.Owner.GetActorSimulator().GetMovementSimulator();
    struct Side
    {
        GraphNode* node;
        TilePath path;
    };
    std::vector<Side> sides;
    // The actor takes cover beside the object, so the neighbours left and right are compared,
    // leaving out a side more than one tile higher or lower.
    for (const iVector2 direction : {iVector2(1, 0), iVector2(-1, 0)}) {
        GraphNode* node = movement.FindNodeAt(*stand, direction, kCoverSideMask);
        if (!node || std::abs(node->worldTile.y - stand->worldTile.y) > 1)
            continue;
        Side side{node, {}};
        movement.CopyPreviewPathTo(node->worldTile, side.path);
        if (!side.path.steps.empty())
            sides.push_back(std::move(side));
    }
    std::sort(sides.begin(), sides.end(),
              [](const Side& a, const Side& b) { return a.path.totalCost < b.path.totalCost; });
    // The dearer side is the fallback for when the cheaper one cannot be planned, for instance
    // because somebody stands there.
    for (const Side& side : sides) {
        // PlanTo may settle on a door used on the spot, which gives no path and so no destination.
        // CoverTile is read from the finished path because a door can also move its end away from
        // the side's tile.
        if (PlanTo(context, side.node->worldTile) && !Path.steps.empty()) {
            CoverTile = Destination(Path);
            CoverChosen = true;
            return true;
        }
    }
    ClearPlan();
    CoverChosen = false;
    return true;
}

// Replans when the cursor's tile changes, then looks for a confirmation of the plan. True means a
// click or request was consumed, which also happens when the cursor was not ready and nothing
// started.
bool ActionWalk::HandleInput(UserInput& input, ActionContext& context)
{
    // A request lasts for one call, even if that call returns early.
    const bool confirm = std::exchange(ConfirmRequested, false);
    World& world = context.TheWorld;
    if (!world.WalkTree)
        return false;
    TacticsCursor& cursor = world.Cursor;
    cursor.Activate(kWalkCursorMode);
    cursor.SetPath(world.PreviewDoorTiles);
    const bool covers = ClickableCovers();
    const iVector2 tile = cursor.GetTile();
    if (tile != LastTile) {
        LastTile = tile;
        const bool onCover = covers && PickCover(context, input);
        if (!onCover) {
            const GraphNode* node = context.Owner.GetTileMapSimulator().GetNode(tile);
            const bool free =
                node && node->kindBits != 0 &&
                !context.Owner.GetActorSimulator().FindActorAtTile(tile, &context.TheActor, false);
            if (free) {
                PlanTo(context, tile);
                // A cover picked on an earlier tile is settled here: its side becomes the cursor's
                // pending tile, which the readiness check below compares with the new plan.
                // Clearing the flag lifts the block on confirming.
                if (covers) {
                    if (CoverChosen && CoverTile.x >= 0)
                        cursor.SetPendingTile(CoverTile);
                    CoverChosen = false;
                }
            } else {
                ClearPlan();
                if (covers)
                    CoverChosen = false;
            }
        }
        world.WalkCursorOnTarget = !Path.steps.empty() || DoorId != 0;
        bool ready = !cursor.NeedsConfirmation();
        if (cursor.NeedsConfirmation()) {
            const GameObject* door = world.Registry.GameObjects.Find(DoorId);
            // A door is compared by its own tile, not by the tile the actor walks to. (-1, -1)
            // stands for no plan.
            const iVector2 planned =
                door ? door->GetTilePosition() : (Path.steps.empty() ? iVector2(-1, -1) : Destination(Path));
            ready = planned == cursor.GetPendingTile();
        }
        cursor.SetConfirmReady(ready);
    }
    const iRect target = cursor.GetTargetTile();
    const bool targetChanged = target.x != LastTarget.x || target.y != LastTarget.y ||
                               target.width != LastTarget.width || target.height != LastTarget.height;
    // Stored before the early returns below, so that the next call compares with this one's
    // target.
    LastTarget = target;
    if (Path.steps.empty() && DoorId == 0)
        return false;
    // A click counts only when the target has stayed the same since the last call; a requested
    // confirmation passes both this test and the next.
    if (targetChanged && !confirm)
        return false;
    if (!targetChanged && !cursor.WasClicked() && !confirm)
        return false;
    // The cover's side is only proposed so far; walking waits until a later tile has cleared the
    // choice.
    if (covers && CoverChosen)
        return false;
    if (cursor.IsConfirmReady()) {
        // With a path as well, DoorId is kept through the walk and the door is used on arrival.
        if (Path.steps.empty() && DoorId != 0) {
            UseDoor(context, false);
        } else {
            // The swap hands the plan over without copying; the actor's old path lands in Path and
            // is cleared.
            std::swap(context.TheActor.WalkPath, Path);
            Path.Clear();
            StartWalking(context);
        }
        context.Owner.GetCameraSimulator().ResumeAutoCamera(&context.TheActor);
        context.Owner.GetActorSimulator().GetMovementSimulator().InvalidatePaths();
        cursor.SetNeedsConfirmation(false);
    }
    cursor.ClearClicked();
    return true;
}

void ActionWalk::AutoConfirm(ActionContext& context)
{
    Actor& actor = context.TheActor;
    context.Owner.GetActorSimulator().GetMovementSimulator().FindPathTo(actor, actor.AiOrderTile, 0,
                                                                        actor.WalkPath);
    StartWalking(context);
}

// The actor's WalkPath must be filled before this, as its total cost is passed on here, at the
// start of the walk and not on arrival.
void ActionWalk::StartWalking(ActionContext& context)
{
    Actor& actor = context.TheActor;
    // Set here to leave the selection, and again in UpdatePerform once the walk is over.
    context.Proceed = true;
    UnderWay = true;
    actor.AimAngle = 0.0f;
    actor.AimTargetAngle = 0.0f;
    actor.AimPointSet = false;
    actor.RefreshAnimation = true;
    actor.Moved = true;
    ActorSimulator& actors = context.Owner.GetActorSimulator();
    actors.EndWalk(actor, actor.WalkPath.totalCost);
    if (actor.Faction.view() == context.TheWorld.PlayerFaction)
        context.Owner.GetInteractionSimulator().TouchObjects(actor, kTouchFunction, false);
}

// Needs a door in DoorId, and clears it so that the same door is not used twice. The actor joins
// the reveal queue either way; revealNow, set after a walk, also reveals it to its enemies before
// the door is worked.
void ActionWalk::UseDoor(ActionContext& context, bool revealNow)
{
    Actor& actor = context.TheActor;
    context.TheWorld.RevealQueue.push_back(actor.Id);
    if (revealNow)
        context.Owner.GetActorSimulator().GetKnownTargetsSimulator().RevealToEnemies(actor.Id);
    context.Owner.GetInteractionSimulator().Interact(actor.Id, DoorId, kUseFunction);
    DoorId = 0;
}

void ActionWalk::UpdatePerform(float, ActionContext& context)
{
    Actor& actor = context.TheActor;
    // A paused walk is not finished, even when no steps are left.
    if (actor.HasWalkSteps() || actor.WalkPaused)
        return;
    context.Proceed = true;
    UnderWay = false;
    if (DoorId != 0)
        UseDoor(context, true);
    ActorSimulator& actors = context.Owner.GetActorSimulator();
    // Turns a computer-controlled actor that has spent its last action towards the nearest enemy.
    if (actor.ActionsLeft <= 0 && !actors.IsPlayerControlled(actor))
        actors.GetKnownTargetsSimulator().FaceNearestEnemy(actor);
}

void ActionWalk::End(ActionContext& context)
{
    Action::End(context);
    DoorId = 0;
    // No map tile matches this, so the next selection plans at its first tile even if the cursor
    // has not moved.
    LastTile = {-1, -1};
    LastTarget = {0, 0, 0, 0};
    Path.Clear();
    CoverTile = {-1, -1};
    CoverChosen = false;
    UnderWay = false;
    Actor& actor = context.TheActor;
    const auto& ids = context.TheWorld.TurnActorIds;
    const int32_t index = context.TheWorld.SelectedTurnActor;
    // The cursor belongs to the world, not to this action: it is switched off only when the actor
    // is the one selected in the turn list. The range check comes first because the index may be
    // negative or past the end.
    const bool current = index >= 0 && size_t(index) < ids.size() && ids[size_t(index)] == actor.Id;
    if (current) {
        context.Owner.GetActorSimulator().GetMovementSimulator().RefreshPaused(actor);
        context.TheWorld.Cursor.Deactivate();
    }
}

} // namespace vek
