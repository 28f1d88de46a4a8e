/*
 * Turns direction input, taps and a held pointer into walking, opening doors and activating
 * things. HandleInput records the wish as a Direction or, for a tap, as a RoamPath with a
 * PendingAction or a Door for its end, and carries out those two when their time comes.
 * UpdateSelected turns the wish into movement steps; a path comes before a direction, and
 * SteerAlongPath reduces it to one Direction per update. Paths are stored from goal to start, so
 * the next step is at the back and the goal at the front.
 */
#include "game/actions/movement/ActionRoam.h"

#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/ActionContext.h"
#include "game/actions/interaction/ActionActivate.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorActionSimulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/session/camera/CursorMoveAxes.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/tilemap/TileMap.h"

#include <cmath>

namespace vek {
namespace {

constexpr int32_t kAllFunctions = 7;
constexpr int32_t kStandMask = 1;
// Cell bits: exterior or revealed, and a ladder.
constexpr uint32_t kCellSeen = 0x30000;
constexpr uint32_t kCellLadder = 0x400;
// Serves both as the limit of an unrestricted search and as the cost of having no route, so a real
// route compares as cheaper.
constexpr float kNoPath = 1e10f;

int32_t Sign(float value)
{
    return value > 0.0f ? 1 : value < 0.0f ? -1 : 0;
}

const MenuDefinition& Options()
{
    // Static, so that the returned reference stays valid when there is no default definition.
    static const MenuDefinition fallback;
    const MenuDefinition* options = MenuDefinition::GetDefault();
    return options ? *options : fallback;
}

bool IsActivate(const Action& action)
{
    return action.Definition && action.Definition->inputAction == "activate";
}

iVector2 ActorTile(const Actor& actor)
{
    return actor.Node ? actor.Node->worldTile : actor.GetTilePosition();
}

// During these steps a tap plans no path, and UpdateSelected leaves the actor alone unless a path
// is already waiting.
bool IsOnDropOrClimbBack(const Actor& actor)
{
    if (actor.CurrentStep.IsEmpty())
        return false;
    const GraphEdgeKind kind = actor.CurrentStep.Resolve().kind;
    return kind == GraphEdgeKind::Drop || kind == GraphEdgeKind::JumpUp;
}

// The object the tap or the reference tile names, when it stands in that column.
GameObject* InteractableInColumn(ActionContext& context, iVector2 tile)
{
    GameObject* object =
        context.Owner.GetActorSimulator().FindBestInteractable(tile, context.TheActor.Id, kAllFunctions);
    // Only the column is compared: an object in another row of the same column still counts, one
    // in a neighbouring column does not.
    return object && object->GetTilePosition().x == tile.x ? object : nullptr;
}

} // namespace

// Leaves Direction and Holding alone, so a direction read just before the reset survives it.
void ActionRoam::ResetRoam()
{
    HoldTimer = 0.0f;
    RoamPath.Clear();
    PendingAction.clear();
    Door = 0;
    LadderMemory = iVector2(0, 0);
}

bool ActionRoam::HandleInput(UserInput& input, ActionContext& context)
{
    if (!InputHandled)
        ResetRoam();
    Actor& actor = context.TheActor;
    UserInterface& ui = context.Owner.GetUserInterface();
    CameraSimulator& camera = context.Owner.GetCameraSimulator();
    MovementSimulator& movement = context.Owner.GetActorSimulator().GetMovementSimulator();
    Direction = GetLastCursorMove();
    if (Direction != iVector2(0, 0)) {
        // Returns the camera to the actor once per spell of direction input instead of in each
        // update; the flag falls back when the direction is released.
        if (!CameraHandedBack) {
            CameraHandedBack = true;
            if (!ui.IsMiniMapPanning())
                camera.ResumeAutoCamera(&actor);
        }
        // Direction input cancels whatever a tap had planned, its pending action and door
        // included.
        ResetRoam();
    } else {
        const bool pointerControl = Options().RoamingMouseControl;
        CameraHandedBack = false;
        // The compact minimap takes its own taps before the battle sees them; only the expanded one holds
        // the pointer.
        if (pointerControl && !ui.IsMiniMapOpen()) {
            if (input.pointer.tap)
                HandleTap(TransformPoint(context.TheWorld.Camera.inverseView, input.pointer.position),
                          context);
            else
                HandleHold(input, context);
        }
    }
    // On a ladder the pending action and the door are kept, and get their turn once the actor is
    // off it.
    if (movement.IsOnLadderStep(actor))
        return false;
    if (!PendingAction.empty()) {
        SelectPendingAction(context);
    } else if (Door != 0 && RoamPath.steps.empty()) {
        auto* door = dynamic_cast<vek::Door*>(context.TheWorld.Registry.FindGameObject(Door));
        // A disabled, already active or docking door is left as it is. The id is forgotten either
        // way, so there is one attempt per arrival.
        if (door && door->Activation.Enabled && !door->Activation.Active && !door->DockingDoor)
            context.Owner.GetInteractionSimulator().SetDoorState(*door, true, false, true);
        Door = 0;
    }
    return false;
}

void ActionRoam::HandleTap(const fpVector2& at, ActionContext& context)
{
    ResetRoam();
    Actor& actor = context.TheActor;
    World& world = context.TheWorld;
    if (Options().TapPingEffect)
        context.Owner.GetEntitySimulator().SpawnEffect("mouse_click_roam", at, 0.0f, true);
    // Rounds down rather than towards zero: x = -30 belongs to column -1, while a plain cast would
    // give 0.
    iVector2 target(int32_t(std::floor(at.x / 120.0f)), int32_t(std::floor(at.y / 60.0f)));
    iVector2 start = ActorTile(actor);
    // Only the first "activate" action matters; the break ends the loop whether or not an object
    // was found.
    for (const ActionPtr& action : actor.Actions) {
        if (!action || !IsActivate(*action))
            continue;
        const GameObject* object =
            world.FindTileMapAtTile(target) ? InteractableInColumn(context, target) : nullptr;
        if (object) {
            // Kept by name until SelectPendingAction finds the actor close enough to use it.
            PendingAction = action->Definition->GetName().str();
            const int32_t type = object->Definition ? object->Definition->specialType : 0;
            if (type == kSpecialTypeDoor) {
                // A door is not used through the action: AimAtHatch stores its id, and HandleInput
                // opens it when the path is used up.
                PendingAction.clear();
                AimAtHatch(*object, target, context);
            } else if (type == kSpecialTypeShop && Options().ShopMenuCanOpenOnlyWhenNear &&
                       ActorTile(actor) != object->GetTilePosition()) {
                // The tap then only walks to the shop, with nothing left to select on arrival.
                PendingAction.clear();
            }
        }
        break;
    }
    // A tap on a tile where nobody can stand is moved to the stand node found for it. A tap on the
    // actor's own tile stays as it is and, off a ladder, plans no walk.
    if (target != start)
        if (const GraphNode* stand = world.Cursor.FindStandNode(target, kStandMask))
            target = stand->worldTile;
    MovementSimulator& movement = context.Owner.GetActorSimulator().GetMovementSimulator();
    const bool onLadder = movement.IsOnLadderStep(actor);
    if ((target != start || onLadder) && !IsOnDropOrClimbBack(actor) &&
        context.Owner.GetTileMapSimulator().GetNode(target)) {
        // On a ladder the tapped tile can be the one the actor is already counted at while it is
        // still between two tiles. The path then starts at the previous node or, if that is the
        // same tile, at the end of the current step, because a start equal to the goal would leave
        // nothing to walk.
        if (onLadder && target == start) {
            const GraphEdge& step = actor.CurrentStep.Resolve();
            start = actor.PreviousNode ? actor.PreviousNode->worldTile : start;
            if (start == target)
                start = step.to->worldTile;
        }
        PathQuery query;
        query.start = start;
        query.goal = target;
        query.costLimit = kNoPath;
        query.blockingMask = int32_t(actor.ActorDef->pathBlockFlags);
        query.heightLimit = 0;
        movement.SearchPath(actor, query, RoamPath);
    }
    // The pending action survives this return, so an object on the actor's own tile can be used
    // without walking.
    if (RoamPath.steps.empty())
        return;
    const fpRect box = actor.Body.GetBounds();
    const fpRect& view = world.ViewRect;
    // Bounds that just touch the edge of the view still count as inside. An actor out of view gets
    // the camera back only if the option asks for it.
    const bool outside = box.x + box.width < view.x || box.x > view.x + view.width ||
                         box.y + box.height < view.y || box.y > view.y + view.height;
    if (Options().RoamingCameraActorFocusOnTap || !outside)
        context.Owner.GetCameraSimulator().ResumeAutoCamera(&actor);
}

// Replaces the tapped tile with the one above or below the hatch, whichever is cheaper to reach,
// and stores the hatch in Door. Both stay unchanged when neither neighbour has been seen or
// neither holds a ladder.
void ActionRoam::AimAtHatch(const GameObject& hatch, iVector2& target, ActionContext& context)
{
    TileMap* map = context.TheWorld.FindTileMapAtTile(target);
    if (!map)
        return;
    const iVector2 above = target - iVector2(0, 1);
    const iVector2 below = target + iVector2(0, 1);
    const uint32_t up = map->GetCellWord(above);
    const uint32_t down = map->GetCellWord(below);
    if ((up & kCellSeen) == 0 && (down & kCellSeen) == 0)
        return;
    if ((up & kCellLadder) == 0 && (down & kCellLadder) == 0)
        return;
    Actor& actor = context.TheActor;
    MovementSimulator& movement = context.Owner.GetActorSimulator().GetMovementSimulator();
    const auto costTo = [&](const GraphNode* node) {
        if (!node)
            return kNoPath;
        PathQuery query;
        query.start = ActorTile(actor);
        query.goal = node->worldTile;
        query.costLimit = kNoPath;
        query.blockingMask = int32_t(actor.ActorDef->pathBlockFlags);
        TilePath path;
        movement.SearchPath(actor, query, path);
        // A path without steps has two meanings: the actor is already there, or there is no route.
        // Only the second costs kNoPath.
        return path.steps.empty() && query.start != query.goal ? kNoPath : path.totalCost;
    };
    const GraphNode* aboveNode =
        (up & kCellSeen) ? context.TheWorld.Cursor.FindStandNode(above, kStandMask) : nullptr;
    // The lower side needs a ladder in its own cell, whereas the upper one only has to be seen and
    // have a stand node.
    const GraphNode* belowNode =
        (down & kCellSeen) && (down & kCellLadder) ? map->QueryCellsAt(below, 0, 0) : nullptr;
    const float costAbove = costTo(aboveNode);
    const float costBelow = costTo(belowNode);
    // Costs of 12 above and 7 below choose the lower tile. Equal costs choose the upper one, also
    // when neither side can be reached; that is the plain tile, for which HandleTap looks up the
    // stand node afterwards.
    target = costAbove > costBelow && belowNode ? belowNode->worldTile : above;
    Door = hatch.Id;
}

void ActionRoam::HandleHold(const UserInput& input, ActionContext& context)
{
    if (!Options().RoamingHoldMouseToMove)
        return;
    // A hold has to begin with a press seen here; a pointer that is merely down does not start
    // one, and letting go ends it.
    if (input.pointer.pressed) {
        Holding = true;
        HoldTimer = 0.0f;
    } else if (!(Holding && input.pointer.down)) {
        Holding = false;
    }
    World& world = context.TheWorld;
    // HoldTimer grows in UpdateSelected, so a press gives no direction until it has lasted longer
    // than kHoldDelay.
    if (!Holding || HoldTimer <= kHoldDelay || world.View.Panned || CameraHandedBack)
        return;
    const fpVector2 pointer = TransformPoint(world.Camera.inverseView, input.pointer.position);
    const fpRect& view = world.ViewRect;
    const fpVector2 away = pointer - fpVector2(view.x + view.width / 2.0f, view.y + view.height / 2.0f);
    // Measured from the middle of the view, not from the actor. Each axis has its own dead zone,
    // so a pointer far to the right and only slightly up gives (1, 0).
    Direction = iVector2(std::fabs(away.x) > kHoldDeadZone ? Sign(away.x) : 0,
                         std::fabs(away.y) > kHoldDeadZone ? Sign(away.y) : 0);
    PendingAction.clear();
    Door = 0;
}

void ActionRoam::SelectPendingAction(ActionContext& context)
{
    Actor& actor = context.TheActor;
    const bool walking = !RoamPath.steps.empty();
    // While walking, the object is looked for at the path's goal, afterwards at the actor's own
    // tile.
    const iVector2 reference = walking ? RoamPath.stepTargets.front().node->worldTile : ActorTile(actor);
    const int32_t cost = walking ? int32_t(RoamPath.totalCost) : 0;
    for (const ActionPtr& action : actor.Actions) {
        auto* activate = dynamic_cast<ActionActivate*>(action.get());
        if (!activate || !IsActivate(*action))
            continue;
        const GameObject* object = InteractableInColumn(context, reference);
        const bool character = object && context.TheWorld.Registry.FindActor(object->Id);
        // A character can be addressed from a remaining cost of 2, anything else only at 0. The
        // cost has lost its fraction by then, so 2.9 still passes for a character and 0.9 for an
        // object.
        if (!object || cost > (character ? 2 : 0))
            continue;
        // Set before the selection, because the activate action looks for a chosen Target ahead of
        // its own search.
        activate->Target = object->Id;
        activate->Available = true;
        // When the selection is refused, PendingAction stays set and the next HandleInput tries
        // again.
        if (context.Owner.GetActorSimulator().GetActionSimulator().SelectActionByName(
                actor, action->Definition->GetName().view())) {
            activate->Target = 0;
            PendingAction.clear();
        }
        return;
    }
}

void ActionRoam::UpdateSelected(float dt, ActionContext& context)
{
    Actor& actor = context.TheActor;
    World& world = context.TheWorld;
    // Without a path, a drop or climb runs to its end; the StopActor call below would interfere
    // with it.
    if (IsOnDropOrClimbBack(actor) && RoamPath.steps.empty())
        return;
    // During an encounter, roaming goes on only in one of the Bar kind.
    if (world.EncounterState != 0 &&
        !(world.CurrentEncounter && world.CurrentEncounter->missionType == EncounterKind::Bar))
        return;
    MovementSimulator& movement = context.Owner.GetActorSimulator().GetMovementSimulator();
    // Steps are queued anew in each update, so the previous ones are dropped first; the actor
    // would otherwise keep walking after the direction is released.
    movement.StopActor(actor);
    // A taken lock discards the tap's plan instead of pausing it, so the actor does not set off
    // again when the lock is released.
    if (world.InputLock.GetValue() >= 1) {
        Direction = iVector2(0, 0);
        RoamPath.Clear();
        PendingAction.clear();
        Door = 0;
        LadderMemory = iVector2(0, 0);
    } else if (!RoamPath.steps.empty()) {
        SteerAlongPath(context);
    } else if (Direction != iVector2(0, 0)) {
        UserInterface& ui = context.Owner.GetUserInterface();
        if (!ui.IsMiniMapOpen() && !world.View.Panned)
            context.Owner.GetCameraSimulator().ResumeAutoCamera(&actor);
    }
    if (Direction != iVector2(0, 0)) {
        movement.QueueStepsInDirection(actor, Direction);
        const fpRect box = actor.Body.GetBounds();
        const fpVector2 centre(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
        // The area in which doors open starts at the body's centre and reaches ahead, vertically
        // on a ladder and horizontally elsewhere. Its size stays positive, so walking left or up
        // moves its origin back by the reach: walking left covers centre.x minus kDoorReach up to
        // centre.x. The minimum of 1 keeps an area at the centre when that axis has no direction.
        fpRect ahead(centre.x, centre.y, 1.0f, 1.0f);
        if (movement.IsOnLadderStep(actor)) {
            ahead.height = std::max(1.0f, std::fabs(Direction.y * kLadderDoorReach));
            if (Direction.y < 0)
                ahead.y -= ahead.height;
        } else {
            ahead.width = std::max(1.0f, std::fabs(Direction.x * kDoorReach));
            if (Direction.x < 0)
                ahead.x -= ahead.width;
        }
        movement.OpenDoorsInRect(actor, ahead);
        Direction = iVector2(0, 0);
    }
    HoldTimer += dt;
}

void ActionRoam::SteerAlongPath(ActionContext& context)
{
    Actor& actor = context.TheActor;
    MovementSimulator& movement = context.Owner.GetActorSimulator().GetMovementSimulator();
    if (movement.IsOnLadderStep(actor)) {
        const GraphEdge& next = RoamPath.steps.back().Resolve();
        int32_t dy = Sign(float(next.to->worldTile.y - next.from->worldTile.y));
        // A level next step gives no way along the ladder, so the actor heads for that step's row:
        // from row 5 to row 3 gives -1, upwards. In the right row already, it keeps the remembered
        // way, or goes down if there is none, so that it does not turn back and forth.
        if (dy == 0) {
            const int32_t row = ActorTile(actor).y;
            dy = row != next.to->worldTile.y ? Sign(float(next.to->worldTile.y - row))
                                             : (LadderMemory.y != 0 ? LadderMemory.y : 1);
        }
        LadderMemory = iVector2(0, dy);
        Direction = iVector2(0, dy);
        return;
    }
    // The step and its target leave together because the two lists are read in parallel. The cost
    // has to follow, since SelectPendingAction judges the distance by it.
    if (actor.Node == RoamPath.stepTargets.back().node) {
        RoamPath.steps.pop_back();
        RoamPath.stepTargets.pop_back();
        RoamPath.UpdateCost();
        LadderMemory = iVector2(0, 0);
    }
    if (RoamPath.steps.empty())
        return;
    const GraphEdge& next = RoamPath.steps.back().Resolve();
    Direction = iVector2(Sign(float(next.to->worldTile.x - next.from->worldTile.x)),
                         Sign(float(next.to->worldTile.y - next.from->worldTile.y)));
    const int32_t column = ActorTile(actor).x;
    // Before a vertical step the actor first walks into the column where that step ends: from
    // column 4 to a step ending in column 6 the direction is (1, 0) until the columns match.
    if (Direction.y != 0 && next.to->worldTile.x != column)
        Direction = iVector2(Sign(float(next.to->worldTile.x - column)), 0);
}

} // namespace vek
