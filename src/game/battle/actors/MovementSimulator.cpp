/*
 * Walks actors over the tile graph frame by frame. HandleSkipInput sets m_skipThisFrame for the
 * updates that follow; UpdateActor turns the frame's time into a budget, TakeSteps spends it on
 * the steps of WalkPath, PlaceBody derives the body's position from the node, step and fall
 * height, and Animate raises the matching trigger. A path is stored backwards, with the next step
 * last, and its stepTargets run parallel to its steps, so both are popped together. The other
 * methods seat actors on the graph, search paths and open doors.
 */
#include "game/battle/actors/MovementSimulator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "engine/runtime/input/UserInput.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/movement/StepMotion.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/Effect.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathStep.h"
#include "game/world/paths/PathTree.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vek {
namespace {

// Physics kind of a door's blocking body.
constexpr uint32_t kDoorBodies = 4;
// A fall of this many rows or more lands heavily.
constexpr int32_t kHeavyLandingRows = 10;
// Higher drops and jumps play the full animation, higher jumps fire the jetpack.
constexpr int32_t kLightStepRows = 3;
// A jump of 3 rows gets the jetpack but still plays the light animation; from 4 rows on it gets
// both the jetpack and the full one.
constexpr int32_t kJetpackRows = 2;
// Doors in a tile are looked for this far inside its edges.
constexpr float kDoorInset = 10.0f;
// Steps ahead whose door marks keep a skip from engaging.
constexpr size_t kSkipDoorLookAhead = 4;

bool IsFlyer(const Actor& actor)
{
    return actor.ActorDef->isFlying;
}

GraphEdgeKind KindOf(const PathNodeRef& step)
{
    return step.Resolve().kind;
}

bool IsLandingKind(GraphEdgeKind kind)
{
    return kind == GraphEdgeKind::Drop || kind == GraphEdgeKind::JumpUp;
}

// A climb-back step lets go of the ground under the feet early, so the jump's arc is not pulled down.
constexpr float kClimbBackRelease = 0.2236068f;

// How much of the rigid character's ground offset the step takes: all, or a share fading out over the
// first part of a climb-back.
float GroundOffsetWeight(const Actor& actor)
{
    if (actor.CurrentStep.IsEmpty() || KindOf(actor.CurrentStep) != GraphEdgeKind::JumpUp)
        return 1.0f;
    // Also protects the division below: past this test the duration is longer than
    // kClimbBackRelease, as long as StepTime is not negative.
    if (actor.StepDuration - actor.StepTime <= kClimbBackRelease)
        return 0.0f;
    // Fades to zero over the first quarter of the time before the release. If that time is 0.5,
    // the weight is 1 at the start, 0.5 at StepTime 0.0625 and 0 from 0.125 on.
    return std::clamp(1.0f - 4.0f * actor.StepTime / (actor.StepDuration - kClimbBackRelease), 0.0f, 1.0f);
}

int32_t StepRows(const GraphEdge& edge)
{
    return PathStep::VerticalDistance(edge);
}

bool FacesByFlip(const Actor& actor)
{
    return actor.ActorDef->directionMode == kDirectionFlipX;
}

void FaceAlong(Actor& actor, const GraphEdge& step)
{
    const int32_t dx = step.to->worldTile.x - step.from->worldTile.x;
    // A vertical step has no side to face, so the actor keeps the facing it had.
    if (dx != 0 && FacesByFlip(actor))
        actor.Facing = {dx < 0 ? -1.0f : 1.0f, 0.0f};
}

bool IsSameStep(const PathNodeRef& a, const PathNodeRef& b)
{
    return a.node == b.node && a.index == b.index;
}

// Shrinks on all four sides: a 100 by 100 rectangle with `by` 10 becomes 80 by 80 and starts 10
// further in.
fpRect Inset(const fpRect& rect, float by)
{
    return {rect.x + by, rect.y + by, rect.width - 2.0f * by, rect.height - 2.0f * by};
}

fpRect Union(const fpRect& a, const fpRect& b)
{
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.width, b.x + b.width) - left,
            std::max(a.y + a.height, b.y + b.height) - top};
}

// A node to stand in: not outside the graph, not solid and not open air.
bool IsStandable(const GraphNode& node)
{
    return node.kindBits != 0 && (node.kindBits & (NodeKind::kSolid | NodeKind::kAir)) == 0;
}

} // namespace

bool MovementSimulator::IsPlayerControlled(const Actor& actor) const
{
    return actor.Faction.view() == m_world.PlayerFaction;
}

// A positive ladder speed on the foreground tileset of the map the actor stands in overrides the
// actor's own; a missing layer or tileset, or a speed of zero or less, falls back to the
// definition.
float MovementSimulator::ClimbSpeed(const Actor& actor) const
{
    if (actor.Node && actor.Node->owner) {
        const TileMapLayer* layer = actor.Node->owner->GetForegroundLayer();
        if (layer && layer->tileset && layer->tileset->GetLadderClimbSpeed() > 0.0f)
            return layer->tileset->GetLadderClimbSpeed();
    }
    return actor.ActorDef->climbSpeed;
}

float MovementSimulator::DurationOf(const Actor& actor, const GraphEdge& step) const
{
    const ActorDefinition& definition = *actor.ActorDef;
    const bool ladder = step.kind == GraphEdgeKind::Ladder;
    const float speed = ladder ? ClimbSpeed(actor) : definition.walkSpeed;
    const bool speedUsed = ladder || step.kind == GraphEdgeKind::Walk || step.kind == GraphEdgeKind::Slope ||
                           step.kind == GraphEdgeKind::Flying;
    // The set remembers the definition's address, so the warning appears once per definition and
    // not for each step. A definition that lacks both speeds is therefore logged for the first one
    // met.
    if (speedUsed && speed <= 0.0f) {
        if (const_cast<MovementSimulator*>(this)->m_loggedSpeeds.insert(&definition).second)
            LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                            "Actor '" + std::string(definition.GetName().view()) + "' has no " +
                                (ladder ? "climb" : "walk") + " speed; its steps take no time");
    }
    const iVector2 d = step.to->worldTile - step.from->worldTile;
    return StepMotion::Duration(step.kind, float(d.x), float(d.y), definition.walkSpeed, speed);
}

bool MovementSimulator::IsOnLadderStep(const Actor& actor) const
{
    return !actor.CurrentStep.IsEmpty() && KindOf(actor.CurrentStep) == GraphEdgeKind::Ladder;
}

bool MovementSimulator::IsInFog(iVector2 tile) const
{
    return m_world.IsTileClear(tile, false);
}

// Skipping overrides everything that could hold the walk. Otherwise the animation states "Land",
// "Jump" and "Hit" or a running pause timer stop it, so the feet wait for the rig.
void MovementSimulator::UpdatePaused(Actor& actor, bool skipping) const
{
    if (skipping) {
        actor.WalkPaused = false;
        return;
    }
    const std::string state = actor.GetAnimationStateName();
    actor.WalkPaused = state == "Land" || state == "Jump" || state == "Hit" || actor.WalkPauseTimer > 0.0f;
}

void MovementSimulator::UpdateActor(float dt, Actor& actor)
{
    // An actor off the graph, as after DetachFromGraph, keeps its body where it is, and the code
    // below can rely on a node.
    if (!actor.Node)
        return;
    // A walk can be cleared in the middle of a drop or jump, which would leave the actor hanging
    // in the air. It is seated on the graph instead, and PlaceBody moves the body there on the
    // next update.
    if (!actor.HasWalkSteps() && !IsFlyer(actor) && m_owner.GetActorSimulator().IsOnDropOrFlightStep(actor)) {
        SnapActor(actor);
        actor.RaiseAnimationTrigger("land");
        actor.RaiseAnimationTrigger("done");
        return;
    }
    const fpVector2 before = actor.Body.GetPosition();
    FrameState frame;
    // A copy for the whole update. OpenDoorsInRect may clear m_skipThisFrame on the way, and
    // TakeSteps notices this by comparing the two.
    frame.skipping = m_skipThisFrame;
    frame.budget = dt;
    Fall(dt, actor, frame);
    // Counted down before UpdatePaused reads it, so a pause that runs out in this frame no longer
    // costs the frame's steps.
    if (actor.WalkPauseTimer > 0.0f)
        actor.WalkPauseTimer -= dt;
    UpdatePaused(actor, frame.skipping);
    // SpawnAttachedEffect leaves the jetpack stopped; it starts once the rig has reached "InAir",
    // not during the take-off.
    if (!actor.WalkPaused && !frame.skipping && actor.GetAnimationStateName() == "InAir")
        if (Effect* jetpack = m_world.Registry.Effects.Find(actor.JetpackEffectId))
            jetpack->Playing = true;
    const bool hadSteps = actor.HasWalkSteps();
    if (hadSteps && !actor.WalkPaused)
        TakeSteps(actor, frame);
    // Doors met while skipping have added to the timer too, and that pause must not show up after
    // the skip.
    if (frame.skipping)
        actor.WalkPauseTimer = 0.0f;
    if (frame.moved && actor.Node->owner) {
        actor.StandingMapId = actor.Node->owner->Id;
        if (IsPlayerControlled(actor))
            actor.Node->owner->undock = true;
    }
    PlaceBody(actor, frame);
    // Comes after PlaceBody, so objects are touched from the place of arrival. arrivedNow lives
    // for this one update, unlike WalkArrived, which stays on the actor.
    if (frame.arrivedNow && IsPlayerControlled(actor))
        m_owner.GetInteractionSimulator().TouchObjects(actor, 8, true);
    Animate(actor, frame);
    // A zero dt would divide by zero, and a skipped frame covers many steps at once, which would
    // give a meaningless speed; both leave the old value.
    if (dt > 0.0f && !frame.skipping) {
        const fpVector2 moved = actor.Body.GetPosition() - before;
        const float speed = std::sqrt(moved.x * moved.x + moved.y * moved.y) / dt;
        // Rows grow downwards, so a larger target row means climbing down, which is reported as a
        // negative speed.
        const bool down = IsOnLadderStep(actor) && actor.CurrentStep.Resolve().to->worldTile.y >
                                                       actor.CurrentStep.Resolve().from->worldTile.y;
        actor.MoveSpeed = down ? -speed : speed;
    }
}

void MovementSimulator::Fall(float dt, Actor& actor, FrameState& frame)
{
    if (frame.skipping) {
        // A skip ends a fall at once, and the large budget then lets TakeSteps run through many
        // steps in one frame.
        frame.falling = actor.FallHeight > 0.0f;
        actor.FallHeight = actor.FallSpeed = 0.0f;
        frame.budget = kSkipBudget;
        return;
    }
    if (actor.FallHeight <= 0.0f || IsFlyer(actor))
        return;
    frame.falling = true;
    // Speed is raised before the height is reduced, so a fall already moves in its first frame.
    // The height counts in tiles; PlaceBody turns it into world units.
    actor.FallSpeed = std::min(actor.FallSpeed + StepMotion::kGravity * dt, StepMotion::kFallSpeedCap);
    actor.FallHeight -= dt * actor.FallSpeed;
    // `falling` stays set beside `landed`; Animate tests the landing first.
    if (actor.FallHeight <= 0.0f) {
        actor.FallHeight = actor.FallSpeed = 0.0f;
        frame.landed = true;
    }
}

void MovementSimulator::TakeSteps(Actor& actor, FrameState& frame)
{
    // A falling actor takes no steps until it is down. Flyers are exempt, since Fall never reduces
    // their height.
    while (actor.HasWalkSteps() && !actor.WalkPaused && (actor.FallHeight <= 0.0f || IsFlyer(actor))) {
        StartNextStep(actor, frame);
        if (!actor.CurrentStep.IsEmpty()) {
            // Time left over from one step flows into the next. With a budget of 0.1 and a step at
            // 0.2 of 0.25, the step takes 0.05 and ends, and 0.05 remains for the one that
            // follows.
            const float spent = std::min(frame.budget, actor.StepDuration - actor.StepTime);
            actor.StepTime += spent;
            frame.budget -= spent;
            frame.moved = true;
            if (actor.StepTime >= actor.StepDuration)
                FinishStep(actor, frame);
        }
        // The second condition ends a skip at a door that cleared m_skipThisFrame, so its opening
        // can be seen.
        if (frame.budget <= 0.0f || (frame.skipping && !m_skipThisFrame))
            break;
        // The step just finished may have met a door and set the pause timer, so the loop
        // condition needs a fresh answer.
        UpdatePaused(actor, frame.skipping);
    }
}

void MovementSimulator::FinishStep(Actor& actor, FrameState& frame)
{
    // A copy, because CurrentStep is emptied below while the finished step is still needed for the
    // comparison with the path.
    const PathNodeRef finished = actor.CurrentStep;
    const GraphEdge& step = finished.Resolve();
    // Drops and jumps use up the rest of the frame, skipped or not, so the landing gets a frame of
    // its own. Only an unskipped one counts as landed and so plays the landing sound.
    if (IsLandingKind(step.kind)) {
        frame.budget = 0.0f;
        frame.landed = frame.landed || !frame.skipping;
    }
    actor.PreviousNode = actor.Node;
    actor.Node = step.to;
    actor.CurrentStep = {};
    actor.StepTime = 0.0f;
    TilePath& path = actor.WalkPath;
    // The path may have been replaced or cleared during the step. In that case its last element is
    // a different step and has to stay.
    if (!path.steps.empty() && IsSameStep(path.steps.back(), finished)) {
        // A nonzero word is the door id left by MarkDoorClosing: finishing this step takes the
        // actor past the door, which then gets its closing trigger.
        const uint32_t doorId = path.stepTargets.back().word;
        if (doorId != 0)
            if (GameObject* door = m_world.Registry.GameObjects.Find(doorId))
                door->RaiseAnimationTrigger("deactivate");
        path.steps.pop_back();
        path.stepTargets.pop_back();
        path.UpdateCost();
    }
    if (path.steps.empty()) {
        actor.WalkArrived = true;
        frame.arrivedNow = true;
    } else {
        // Begun in the same frame, so PlaceBody and Animate already see the new step. Between two
        // ladder steps this also keeps the ladder effect attached.
        StartNextStep(actor, frame);
    }
}

// Brings CurrentStep in line with the end of the path. It keeps a step already under way, reverses
// one when the path leads back, starts one that leaves the actor's node, and drops steps that
// begin elsewhere until one fits or the path is empty.
void MovementSimulator::StartNextStep(Actor& actor, FrameState& frame)
{
    TilePath& path = actor.WalkPath;
    while (!path.steps.empty()) {
        const PathNodeRef next = path.steps.back();
        if (IsSameStep(actor.CurrentStep, next))
            return;
        const GraphEdge& edge = next.Resolve();
        if (!actor.CurrentStep.IsEmpty() && actor.Node == edge.to) {
            // Turned back part-way: the way back is what was already walked.
            actor.PreviousNode = actor.Node;
            // Has to come before CurrentStep is replaced, because the node is read from the old
            // step.
            actor.Node = actor.CurrentStep.Resolve().to;
            actor.CurrentStep = next;
            // Mirrors the progress so the body does not jump: 0.2 into a step of 0.5 becomes 0.3
            // of the way back, which leaves 0.2 to walk.
            actor.StepTime = actor.StepDuration - actor.StepTime;
            return;
        }
        if (next.node == actor.Node) {
            actor.CurrentStep = next;
            actor.StepTime = 0.0f;
            actor.StepDuration = DurationOf(actor, edge);
            // The jump begins without time spent on it, so Animate can raise its trigger first.
            // While the rig is in "Jump", UpdatePaused then holds the actor on the ground.
            if (edge.kind == GraphEdgeKind::JumpUp && !frame.skipping)
                frame.budget = 0.0f;
            // The flag is tested first, so the physics query runs only for a tile marked as
            // closed, and the pause is added only if a door was found there.
            if ((edge.to->blockingFlags & kPathBlockDoorClosed) != 0 &&
                OpenDoorsInRect(actor, Inset(TileMapSimulator::NodeRect(*edge.to), kDoorInset)))
                actor.WalkPauseTimer += kDoorPause;
            // On a ladder a door can lie across the edge between two tiles. Joining the rectangles
            // before the inset keeps that shared edge covered, where insetting a single tile would
            // cut it off.
            if (edge.from->ladder && edge.to->ladder)
                OpenDoorsInRect(actor, Inset(Union(TileMapSimulator::NodeRect(*edge.from),
                                                   TileMapSimulator::NodeRect(*edge.to)),
                                             kDoorInset));
            FaceAlong(actor, edge);
            return;
        }
        path.steps.pop_back();
        path.stepTargets.pop_back();
        path.UpdateCost();
    }
}

void MovementSimulator::PlaceBody(Actor& actor, FrameState& frame)
{
    fpVector2 position = actor.TileToWorld(actor.Node->worldTile);
    // Rows grow downwards, so subtracting the fall height lifts the body above the node it will
    // land on.
    position.y -= actor.FallHeight * float(kTileHeight);
    if (!actor.CurrentStep.IsEmpty()) {
        const GraphEdge& step = actor.CurrentStep.Resolve();
        // The start point already contains the fall offset; without a current step the body simply
        // stands at its node.
        position = StepMotion::Position(step.kind, position, actor.TileToWorld(step.to->worldTile),
                                        actor.StepTime, actor.StepDuration);
        if (frame.moved)
            FaceAlong(actor, step);
    }
    // The feet stand on slopes and steps; an aiming actor measures them where its pose has them.
    if (m_world.Characters && !IsFlyer(actor) && !IsOnLadderStep(actor)) {
        const float weight = GroundOffsetWeight(actor);
        // The offset is measured at the position computed so far, so it has to follow the step's
        // interpolation.
        if (weight > 0.0f)
            position.y += weight * m_world.Characters->GetGroundOffset(actor, position, !actor.Aiming);
    }
    actor.Body.SetPosition(position);
}

// Rows are compared between the last two nodes: from row 2 to row 12 is 10 and lands heavily.
// Without a previous node, as after PlaceActorAt, the light sound plays.
void MovementSimulator::PlayLanding(Actor& actor)
{
    const ActorDefinition& definition = *actor.ActorDef;
    const bool heavy = actor.PreviousNode && actor.Node &&
                       actor.Node->localTile.y - actor.PreviousNode->localTile.y >= kHeavyLandingRows;
    m_world.PlaySoundAtEntity(heavy ? definition.heavyLandingSound : definition.landingSound, actor, 1.0f,
                              1.0f);
}

// Returns 0 when nothing was spawned. The stored id then still reads as "no effect", and Animate
// tries again while the step lasts.
uint32_t MovementSimulator::SpawnAttachedEffect(Actor& actor, const std::string& name)
{
    const PhysicsBody& body = actor.Body;
    const fpVector2 centre = body.GetPosition() + body.BoxOrigin + body.BoxSize * 0.5f;
    Effect* effect = m_owner.GetEntitySimulator().SpawnEffect(name, centre, 0.0f, true);
    if (!effect)
        return 0;
    effect->Scale = actor.ActorDef->effectScale;
    effect->Playing = false;
    m_owner.GetEffectSimulator().AttachEffect(*effect, actor);
    return effect->Id;
}

// Takes the id by reference and zeroes it, so a second call does nothing and Animate is free to
// spawn a new effect later.
void MovementSimulator::DetachEffect(uint32_t& effectId)
{
    if (effectId == 0)
        return;
    m_owner.GetEffectSimulator().DetachEffect(effectId);
    effectId = 0;
}

// The first matching branch wins: landing, falling, the kind of the step, walking, melee, and idle
// last. Landing has to come before falling because both flags are set in the frame of touchdown.
void MovementSimulator::Animate(Actor& actor, const FrameState& frame)
{
    const GraphEdge* step = actor.CurrentStep.IsEmpty() ? nullptr : &actor.CurrentStep.Resolve();
    const GraphEdgeKind kind = step ? step->kind : GraphEdgeKind::Walk;
    if (frame.landed) {
        PlayLanding(actor);
        actor.RaiseAnimationTrigger("land");
        DetachEffect(actor.JetpackEffectId);
    } else if (frame.falling) {
        actor.RaiseAnimationTrigger("fall");
    } else if (step && kind == GraphEdgeKind::Drop) {
        actor.RaiseAnimationTrigger(StepRows(*step) > kLightStepRows ? "fall" : "fallLight");
    } else if (step && kind == GraphEdgeKind::JumpUp) {
        actor.RaiseAnimationTrigger(StepRows(*step) > kLightStepRows ? "jump" : "jumpLight");
        if (actor.JetpackEffectId == 0 && StepRows(*step) > kJetpackRows)
            actor.JetpackEffectId = SpawnAttachedEffect(actor, "jetpack");
    } else if (step && kind == GraphEdgeKind::Ladder) {
        // A sideways step on a ladder has no rows, raises no trigger and so leaves the rig as it
        // was.
        if (StepRows(*step) != 0) {
            const TileMapLayer* layer = step->from->owner ? step->from->owner->GetForegroundLayer() : nullptr;
            const Tileset* tileset = layer ? layer->tileset.get() : nullptr;
            const bool named = tileset && !tileset->GetLadderAnimation().empty();
            actor.RaiseAnimationTrigger(named ? tileset->GetLadderAnimation() : "ladder");
            if (tileset && !tileset->GetLadderEffect().empty() && actor.LadderEffectId == 0)
                actor.LadderEffectId = SpawnAttachedEffect(actor, tileset->GetLadderEffect());
        }
    } else if (frame.moved) {
        if (actor.AnimationMachine && actor.AnimationMachine->HasState("Walk"))
            actor.AnimationMachine->SetState("Walk");
    } else if (!actor.MeleeTargets.empty() ||
               (actor.HasMeleeOrder() && m_world.FirstUnfinishedSequence() == nullptr)) {
        actor.RaiseAnimationTrigger("melee");
    } else if (!actor.Aiming && actor.ActionState != Actor::kActionPerforming) {
        // Holding the aim waits for the aim angle rules; no actor holds it yet.
        actor.RaiseAnimationTrigger("idle");
    }
    // Also catches an actor that left the ladder by stopping or being moved, not just one that
    // walked off it.
    if (!IsOnLadderStep(actor))
        DetachEffect(actor.LadderEffectId);
}

// Seats the actor on the first standable node at or below the position. Step and history are
// reset, since they refer to the old node; the body is left for PlaceBody. On failure the actor
// stays unchanged.
bool MovementSimulator::SnapToGraph(Actor& actor, fpVector2 position)
{
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    // The actor's own tile of the position: its standing point lies on the tile's lower edge.
    iVector2 tile = actor.WorldToTile(position);
    GraphNode* node = tiles.GetNode(tile);
    // Bounded by the ship's height: below its last row there is no node.
    while (node && !IsStandable(*node)) {
        ++tile.y;
        node = tiles.GetNode(tile);
    }
    if (!node)
        return false;
    actor.Node = node;
    actor.CurrentStep = {};
    actor.PreviousNode = nullptr;
    actor.StepTime = 0.0f;
    InvalidatePaths();
    return true;
}

bool MovementSimulator::SnapActor(Actor& actor)
{
    return SnapToGraph(actor, actor.Body.GetPosition());
}

// Moves the body and finds a node for it. An actor put down over open space gets the ground below
// as its node and a fall height that keeps its body where it was placed until Fall brings it down.
void MovementSimulator::PlaceActorAt(Actor& actor, fpVector2 position)
{
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    actor.Body.SetPosition(position);
    actor.CurrentStep = {};
    actor.PreviousNode = nullptr;
    actor.StepTime = 0.0f;
    const iVector2 tile = actor.GetTilePosition();
    GraphNode* node = tiles.GetNodeOfEntity(actor);
    // A position on a boundary can resolve to the solid tile under the feet; the tile one row up
    // is then the one the actor stands in.
    if (node && !IsStandable(*node)) {
        GraphNode* above = tiles.GetNode(tile + iVector2(0, -1));
        if (above && NodeKind::IsStanding(above->kindBits))
            node = above;
    }
    // Node kinds of 0 lie outside the graph and must not be stored as a place to stand.
    if (node && node->kindBits == 0)
        node = nullptr;
    actor.Node = node;
    if (!IsFlyer(actor)) {
        GraphNode* ground = tiles.FindNodeAtTile(tile, true, -1);
        const bool stays = ground == node || (node && NodeKind::IsStanding(node->kindBits));
        if (ground && !stays) {
            actor.Node = ground;
            // The rows between the two tiles: placed in row 5 with ground in row 9, the actor
            // falls 4. The speed starts from zero, whatever an earlier fall left behind.
            actor.FallHeight = float(ground->worldTile.y - tile.y);
            actor.FallSpeed = 0.0f;
        }
    }
    if (actor.Node && actor.Node->owner)
        actor.StandingMapId = actor.Node->owner->Id;
    InvalidatePaths();
}

// With the node gone, UpdateActor returns at once. The walk path is not cleared here.
void MovementSimulator::DetachFromGraph(Actor& actor)
{
    actor.Node = nullptr;
    actor.CurrentStep = {};
    actor.PreviousNode = nullptr;
}

// Clears the path but not CurrentStep. If that step is a drop or flight, the next UpdateActor
// seats the actor on the graph.
void MovementSimulator::StopActor(Actor& actor)
{
    actor.WalkPath.Clear();
    UpdatePaused(actor, m_skipThisFrame);
}

void MovementSimulator::SearchPath(Actor& actor, const PathQuery& query, TilePath& out)
{
    // Reset comes first, so a search that cannot run leaves an empty path and not the previous
    // one.
    out.Reset(query);
    if (!m_world.Paths || !m_owner.GetTileMapSimulator().GetNode(query.start))
        return;
    // A goal on the actor's own node would need no step at all, yet the actor is between two
    // nodes; the step under way becomes the path, so it is carried to its end.
    if (query.start == query.goal && !actor.CurrentStep.IsEmpty()) {
        out.AppendStep(actor.CurrentStep);
        return;
    }
    m_world.Paths->FindPath(query, out);
}

void MovementSimulator::FindPathTo(Actor& actor, iVector2 targetTile, int32_t clearedBits, TilePath& out)
{
    // Without a node `out` is not touched, not even reset, so the caller must not take its content
    // for a new result.
    if (!actor.Node)
        return;
    const ActorDefinition& definition = *actor.ActorDef;
    PathQuery query;
    query.start = actor.Node->worldTile;
    query.goal = targetTile;
    query.costLimit = definition.walkDistance + definition.runDistance;
    // Bits in clearedBits lift a block for this one search: flags of 6 with clearedBits 2 leave 4.
    query.blockingMask = int32_t(definition.pathBlockFlags) & ~clearedBits;
    query.heightLimit = definition.jumpHeight;
    SearchPath(actor, query, out);
}

// Builds a tree from the start with the goal set to the start itself, then filters its nodes. Both
// cost bounds are inclusive, tiles with an actor on them are left out, and results are appended to
// whatever `out` already holds.
void MovementSimulator::FindReachableTilesInCostRange(Actor& actor, iVector2 start,
                                                      std::vector<iVector2>& out, float minCost,
                                                      float maxCost)
{
    if (!m_world.Paths)
        return;
    const ActorDefinition& definition = *actor.ActorDef;
    PathQuery query;
    query.start = start;
    query.goal = start;
    query.costLimit = maxCost;
    query.blockingMask = int32_t(definition.pathBlockFlags) | kPathBlockFogOfWar;
    query.heightLimit = definition.jumpHeight;
    const std::shared_ptr<PathTree> tree = m_world.Paths->Build(query);
    if (!tree)
        return;
    std::vector<PathTreeEntry> reached;
    tree->CollectReachableNodes(reached);
    ActorSimulator& actors = m_owner.GetActorSimulator();
    for (const PathTreeEntry& entry : reached) {
        if (entry.cost < minCost || entry.cost > maxCost)
            continue;
        if (!actors.FindActorAtTile(entry.node->worldTile, nullptr, false))
            out.push_back(entry.node->worldTile);
    }
}

// The result is a number of steps, not the path's cost: 0 for the same tile, -1 when there is no
// path. Enemies do not block and no cost limit applies. The shared m_scratchPath is overwritten by
// the search.
int32_t MovementSimulator::PathCost(Actor& actor, iVector2 from, iVector2 to)
{
    if (from == to)
        return 0;
    if (!m_world.Paths)
        return -1;
    PathQuery query;
    query.start = from;
    query.goal = to;
    query.costLimit = std::numeric_limits<float>::max();
    query.blockingMask = int32_t(actor.ActorDef->pathBlockFlags) & ~kPathBlockEnemy;
    query.heightLimit = actor.ActorDef->jumpHeight;
    m_scratchPath.Reset(query);
    m_world.Paths->FindPath(query, m_scratchPath);
    return m_scratchPath.steps.empty() ? -1 : int32_t(m_scratchPath.steps.size());
}

void MovementSimulator::MarkDoorClosing(Actor& actor, uint32_t doorId) const
{
    TilePath& path = actor.WalkPath;
    const size_t count = path.steps.size();
    if (count == 0)
        return;
    // The next step is the last element; the one after it takes the actor past the door.
    size_t at = count >= 2 ? count - 2 : 0;
    // On a ladder the mark moves on to the first target that is no longer a ladder. With ladder
    // targets at 4, 3 and 2 it lands on 1; a ladder up to the path's end gives 0.
    if (path.stepTargets[count - 1].node && path.stepTargets[count - 1].node->ladder) {
        size_t run = count - 1;
        while (run > 0 && path.stepTargets[run].node && path.stepTargets[run].node->ladder)
            --run;
        at = run;
    }
    // FinishStep reads the mark when it completes this step, and HandleSkipInput reads it to hold
    // back a skip.
    path.stepTargets[at].word = doorId;
}

// Returns whether a closed, enabled door that is no docking door was found, which StartNextStep
// turns into a pause. Player actors open such a door outright. For the others three tile tests
// decide between a real change of state and a mere animation with a mark for closing.
bool MovementSimulator::OpenDoorsInRect(Actor& actor, const fpRect& rect)
{
    std::vector<Entity*> bodies;
    m_owner.GetPhysicsSimulator().QueryEntitiesInRect(rect, kDoorBodies, bodies);
    InteractionSimulator& interaction = m_owner.GetInteractionSimulator();
    bool found = false;
    for (Entity* entity : bodies) {
        if (entity->Type != EntityType::GameObject)
            continue;
        auto& object = static_cast<GameObject&>(*entity);
        if (object.Definition->specialType != kSpecialTypeDoor)
            continue;
        auto& door = static_cast<Door&>(object);
        if (door.Activation.Active || !door.Activation.Enabled || door.DockingDoor)
            continue;
        found = true;
        if (IsPlayerControlled(actor)) {
            interaction.SetDoorState(door, true, false, !m_skipThisFrame);
            continue;
        }
        const TilePath& path = actor.WalkPath;
        const bool a = IsInFog(actor.Node ? actor.Node->worldTile : actor.Entity::GetTilePosition());
        const size_t count = path.steps.size();
        // With 5 steps left this is index 2, two steps beyond the next one. Shorter paths count as
        // false, which also keeps the index in range.
        const bool b = count >= 3 && IsInFog(path.stepTargets[count - 3].node->worldTile);
        const iVector2 doorTile = door.GetTilePosition();
        const bool hatch = door.Definition->interactInLadders;
        // A ladder door separates the tiles above and below it, others those to the left and
        // right.
        const iVector2 side = hatch ? iVector2(0, 1) : iVector2(1, 0);
        const bool c = IsInFog(doorTile - side) != IsInFog(doorTile + side);
        if (!a && !b && !c) {
            interaction.SetDoorState(door, true, false, !m_skipThisFrame);
            continue;
        }
        // MarkDoorClosing needs a step to hold the door's id.
        if (count == 0)
            continue;
        if ((a != b) || c) {
            // Ends the skip for this actor after its current step and for actors updated later in
            // this frame.
            m_skipThisFrame = false;
            door.RaiseAnimationTrigger("activate");
            m_world.PlaySoundAtEntity(door.Definition->activateSound, door, 1.0f, 1.0f);
        }
        MarkDoorClosing(actor, door.Id);
    }
    return found;
}

bool MovementSimulator::IsSkipAllowed() const
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    // The freeze level of the presentation is its stage.
    return m_world.InputLock.GetValue() <= 0 && m_world.GetSession().GetGameState() == GameState::Combat &&
           settings && settings->GetBool("Game.SkipMovement");
}

// Engages the skip on a press, or on a key still held after an accepted press. A key held since a
// time when skipping was not allowed does nothing until it is pressed again or latched. Returns
// true only when this frame is skipped.
bool MovementSimulator::HandleSkipInput(UserInput& input)
{
    m_skipThisFrame = false;
    const bool pressed = input.IsPressed("skip");
    const bool held = input.IsDown("skip");
    if (!pressed && !held) {
        m_skipHeld = false;
        return false;
    }
    if (!IsSkipAllowed() || !(pressed || m_skipHeld))
        return false;
    // Set before the search for walkers, so a key held down early takes effect as soon as someone
    // starts to walk.
    m_skipHeld = true;
    bool walking = false;
    bool door = false;
    m_world.Registry.Actors.ForEach([&](const Actor& actor) {
        if (!actor.HasWalkSteps())
            return;
        walking = true;
        const auto& targets = actor.WalkPath.stepTargets;
        // The next steps are at the end of the list: with 6 targets, indices 5 down to 2 are
        // checked. One mark on any walking actor keeps the skip off until that door is passed.
        const size_t ahead = std::min(targets.size(), kSkipDoorLookAhead);
        for (size_t i = 0; i < ahead; ++i)
            door = door || targets[targets.size() - 1 - i].word != 0;
    });
    if (!walking || door)
        return false;
    // Consumed only now that the skip takes place; otherwise the press stays available to other
    // handlers. A held key makes no sound.
    if (pressed && input.ConsumePressed("skip"))
        m_world.PlaySound(const_string_ref("menu_ok"), 1.0f, 1.0f);
    m_skipThisFrame = true;
    return true;
}

// Remembers a press without consuming it or skipping, so that a later HandleSkipInput accepts the
// key as held. If the key is up by then, that call clears the latch.
void MovementSimulator::LatchSkip(UserInput& input)
{
    if (IsSkipAllowed() && input.IsPressed("skip"))
        m_skipHeld = true;
}

} // namespace vek
