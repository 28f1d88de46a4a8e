/*
 * Steps a computer-driven actor through its combat turn and maintains the ids of the actors it
 * knows as targets. AiStep carries the turn from frame to frame: 0 refreshes the known targets, 1
 * asks m_ai for an order until one is applied, 2 carries the order out and then guards or ends the
 * turn. One call can pass through several steps, but step 2 waits for sequences, the camera and a
 * walk to the order's tile. The known ids live in each actor's IntegerSet, to which the refresh
 * and reveal methods only add.
 */
#include "game/battle/actors/KnownTargetsSimulator.h"

#include "game/battle/turns/TurnSimulator.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/debug/DebugOption.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vek {
namespace {

constexpr float kCloseCameraDistance = 40.0f;
constexpr float kCameraAtRest = 0.00001f;

// A camera that closes a share of the gap each frame stops one float step short of its target, a step that
// grows with the coordinates: within that step it has come to rest.
bool IsCameraAtRest(const fpVector2& focus, const fpVector2& target)
{
    const fpVector2 remaining = target - focus;
    // The tolerance grows with the larger coordinate: a target at x 5000 allows a gap of about
    // 0.05, while the floor of 1 keeps 0.00001 near the origin.
    const float scale = std::max({1.0f, std::abs(target.x), std::abs(target.y)});
    return std::sqrt(remaining.x * remaining.x + remaining.y * remaining.y) < kCameraAtRest * scale;
}

int32_t RoomOf(const World& world, const Entity& entity)
{
    const TileMap* map = world.Registry.FindTileMap(uint32_t(entity.ParentMapId));
    // -1 means no tile map; RefreshKnownTargets rejects negative rooms, so two actors without a
    // map do not count as sharing one.
    return map ? int32_t(map->GetRoomIndex(entity.GetTilePosition())) : -1;
}

} // namespace

KnownTargetsSimulator::DebugFlags& KnownTargetsSimulator::GetDebugFlags()
{
    // One set of flags for the whole process, shared by every instance.
    static DebugFlags flags;
    return flags;
}

KnownTargetsSimulator::KnownTargetsSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world), m_ai(owner, world)
{
    DebugOption(DebugOption::kToggle, "knownTargets", "game debug");
}

void KnownTargetsSimulator::UpdateAIActor(Actor& actor, float dt)
{
    ++m_aiSteps;
    m_ai.Update(dt);
    ActorSimulator& actors = m_owner.GetActorSimulator();
    ActorActionSimulator& actions = actors.GetActionSimulator();
    // Turns are planned in combat only; outside it the current actor is the party's leader.
    if (!actions.CanActorAct(actor) || m_world.GetSession().GetGameState() != GameState::Combat) {
        // A walk towards the order's tile may spend the whole turn; the order it led to can no longer be
        // carried out, and while it stays pending the turn never passes on.
        if (actor.AiOrderPending && actions.IsActorReady(actor) && TurnSimulator::IsActorDone(actor))
            actor.AiOrderPending = false;
        return;
    }
    if (actor.DamageTakenThisTurn > 0 && actor.ActorDef->damageShrug > 0)
        actors.ApplyDamageShrug(actor);
    // The reset drops what m_ai had chosen before, so step 1 cannot apply an order left over from
    // an earlier turn.
    if (actor.AiStep == 0) {
        RefreshKnownTargets(actor);
        actor.AiStep = 1;
        m_ai.Reset();
    }
    if (actor.AiStep == 1) {
        // Decide is called again each frame until an order is chosen. If applying it fails, AiStep
        // stays at 1 and the next frame tries again.
        if (m_ai.GetOrders().empty() || m_ai.GetChosen() < 0)
            m_ai.Decide(actor);
        if (m_ai.ApplyChosenOrder(actor))
            actor.AiStep = 2;
    }
    const bool close = IsCameraClose(actor);
    if (actor.AiStep == 2 && actor.AiOrderPending) {
        // The order stays pending while a sequence runs, and the return also holds back the guard
        // below.
        if (m_world.FirstUnfinishedSequence())
            return;
        CarryOutOrder(actor, close);
    }
    // The last condition acts as well as tests: it tries to start the guard, and the block runs
    // only when that is refused. It must stay last, or the actor would guard while an order or
    // action is still open.
    if (actor.AiStep == 2 && !actor.AiOrderPending && !actor.CurrentAction &&
        (close || !actor.ActorDef->guardCameraFocus) && !actions.SelectActionByName(actor, "guard")) {
        // Nothing left to do this turn: it ends as the guard would have ended it.
        actor.ActionsLeft = 0;
        actor.WalkDistanceLeft = 0.0f;
        actors.OnActorTurnDone(actor);
    }
}

bool KnownTargetsSimulator::IsCameraClose(const Actor& actor) const
{
    const World::CameraFocus& camera = m_world.CameraState;
    const fpVector2 focus = m_owner.GetCameraSimulator().GetEntityFocusPoint(actor) - m_world.View.FocusPoint;
    // Any of three conditions is enough: the actor is near the focus, the camera has settled on
    // its own target, or the view is panned. The last two keep an order from waiting forever for a
    // camera that is not coming to this actor. The distance is strict: an offset of (24, 32) is
    // exactly 40 long and not yet close.
    return std::sqrt(focus.x * focus.x + focus.y * focus.y) < kCloseCameraDistance ||
           IsCameraAtRest(m_world.View.FocusPoint, camera.Target) || m_world.View.Panned;
}

void KnownTargetsSimulator::CarryOutOrder(Actor& actor, bool close)
{
    ActorActionSimulator& actions = m_owner.GetActorSimulator().GetActionSimulator();
    actor.LastAiTarget = actor.AiOrderTarget;
    const std::string_view kind = actor.AiOrder.view();
    std::string action;
    if (kind == OrderKindName(AIOrder::kIdle)) {
        // No action is selected here, so the guard step in UpdateAIActor can follow within the
        // same call.
        actor.AiOrderPending = false;
        return;
    }
    if (kind == OrderKindName(AIOrder::kMove) || kind == OrderKindName(AIOrder::kApproach) ||
        kind == OrderKindName(AIOrder::kFlee)) {
        // Movement orders start without waiting for the camera; the orders below need it close
        // first.
        action = "walk";
    } else {
        // Both cases leave the order pending, so a later call comes back here. The camera is
        // tested first, so the walk does not begin before it is close.
        if (!close || WalkToOrderTile(actor))
            return;
        if (kind == OrderKindName(AIOrder::kFire)) {
            action = "attack";
        } else if (kind == OrderKindName(AIOrder::kMelee)) {
            action = "melee";
        } else {
            const AIDefinition& profile = AIDefinition::ForActor(actor);
            // The sign is checked before the cast, because a negative index would turn into a huge
            // size_t. An index outside the profile's list leaves the action name empty.
            if (actor.AiOrderAbility >= 0 && size_t(actor.AiOrderAbility) < profile.abilities.size())
                action = profile.abilities[size_t(actor.AiOrderAbility)].action;
        }
    }
    // Cleared before the selection, so an order is tried once and a refused action falls back to
    // the guard instead of repeating each frame.
    actor.AiOrderPending = false;
    if (!actions.SelectActionByName(actor, action))
        actions.SelectActionByName(actor, "guard");
}

bool KnownTargetsSimulator::WalkToOrderTile(Actor& actor)
{
    // False means the actor already stands on the tile and the caller may go on with the action.
    if (actor.GetTilePosition() == actor.AiOrderTile)
        return false;
    ActorActionSimulator& actions = m_owner.GetActorSimulator().GetActionSimulator();
    if (!actions.SelectActionByName(actor, "walk")) {
        // When the walk is refused the order is dropped for a guard. True is still returned, so
        // the caller does not start the attack from the wrong tile.
        actor.AiOrderPending = false;
        actions.SelectActionByName(actor, "guard");
    }
    return true;
}

void KnownTargetsSimulator::RefreshKnownTargets(Actor& actor)
{
    const AIActorContext context = AIActorContext::ForActor(m_owner, m_world, actor);
    const float range = AIDefinition::ForActor(actor).maxTargetRange;
    m_scratch.clear();
    context.GatherTargetsInRadius(m_scratch, range);
    const int32_t room = RoomOf(m_world, actor);
    for (Entity* entity : m_scratch) {
        // Known ids are skipped early, which spares them the line of fire check; nothing here
        // removes an id once it is in the set.
        if (entity == &actor || !entity->IsActor() || actor.IntegerSet.count(int32_t(entity->Id)))
            continue;
        const Actor& other = static_cast<const Actor&>(*entity);
        if (!IsHostileTo(actor, other))
            continue;
        const int32_t otherRoom = RoomOf(m_world, other);
        const bool sameRoom = otherRoom >= 0 && otherRoom == room;
        // Sharing a room is enough without any sight test. Across rooms the line of fire must
        // reach at least kLineCovered, so a target behind cover still becomes known.
        if (sameRoom ||
            context.CheckLineOfFire(actor, actor.GetTilePosition(), other, other.GetTilePosition(), range) >=
                AIActorContext::kLineCovered)
            actor.IntegerSet.insert(int32_t(other.Id));
    }
}

void KnownTargetsSimulator::RevealToEnemies(uint32_t actorId)
{
    if (!m_world.Registry.FindActor(actorId))
        return;
    const ActorSimulator& actors = m_owner.GetActorSimulator();
    m_world.Registry.Actors.ForEach([&](Actor& other) {
        // Recipients are chosen by being active and not player controlled, without an IsHostileTo
        // test.
        if (other.Active && !actors.IsPlayerControlled(other))
            other.IntegerSet.insert(int32_t(actorId));
    });
}

void KnownTargetsSimulator::RevealAllEnemiesTo(Actor& actor)
{
    // Range, sight and Active play no part, so hostile actors that are still asleep become known
    // too.
    m_world.Registry.Actors.ForEach([&](const Actor& other) {
        if (IsHostileTo(actor, other))
            actor.IntegerSet.insert(int32_t(other.Id));
    });
}

void KnownTargetsSimulator::FaceNearestEnemy(Actor& actor)
{
    // Applies only to actors that show direction by mirroring along x; others keep their facing.
    if (!actor.Definition || actor.Definition->directionMode != kDirectionFlipX)
        return;
    const GameObject* enemy = AIActorContext::ForActor(m_owner, m_world, actor).FindNearestEnemy();
    if (!enemy)
        return;
    const float d = enemy->Body.GetPosition().x - actor.Body.GetPosition().x;
    // With the actor at x 200 and the enemy at 120, d is -80 and Facing.x becomes -1. Equal x
    // gives no side, so the facing stays.
    if (d != 0.0f)
        actor.Facing.x = d > 0.0f ? 1.0f : -1.0f;
}

float KnownTargetsSimulator::AimAtBestTarget(Actor& actor)
{
    // Refreshed first so that the search for a shot works with the targets visible now.
    RefreshKnownTargets(actor);
    uint32_t target = 0;
    float angle = 0.0f;
    bool coversIgnored = false;
    if (!AIActorContext::ForActor(m_owner, m_world, actor)
             .FindFireSolution(target, angle, coversIgnored, AIDefinition::ForActor(actor).maxTargetRange))
        return 0.0f;
    // The shown aim turns towards it frame by frame.
    m_owner.GetActorSimulator().GetAimSimulator().AimAt(actor, angle);
    // This is the goal AimAt has just set, not the angle shown at the moment. Without a fire
    // solution the method returns 0 and leaves the aim untouched.
    return actor.AimGoal;
}

void KnownTargetsSimulator::EndAITurn(Actor& actor)
{
    ActorActionSimulator& actions = m_owner.GetActorSimulator().GetActionSimulator();
    // The smoke bomb is tried only when the teleport is refused; if both are, the turn simply ends
    // without either.
    if (!actions.SelectActionByName(actor, "teleport"))
        actions.SelectActionByName(actor, "smoke_bomb");
    const int32_t keep = AIDefinition::ForActor(actor).maxLastPositions;
    if (keep < 1)
        return;
    const iVector2 tile = actor.GetTilePosition();
    // The newest tile goes to the front, so the back holds the oldest. With a limit of 3 and three
    // entries, the insert makes four and the pop drops the oldest.
    actor.Entries.insert(actor.Entries.begin(), {tile.x, tile.y});
    if (actor.Entries.size() > size_t(keep))
        actor.Entries.pop_back();
}

void KnownTargetsSimulator::DebugDraw()
{
    vek::DebugDraw* draw = GetWorldDebugDraw();
    if (!draw || !GetDebugFlags().knownTargets)
        return;
    const ActorSimulator& actors = m_owner.GetActorSimulator();
    m_world.Registry.Actors.ForEach([&](const Actor& actor) {
        if (!actor.Active || actors.IsPlayerControlled(actor))
            return;
        const fpVector2 from = actor.Body.GetBoxCentre();
        for (const int32_t id : actor.IntegerSet)
            if (const Entity* target = m_world.Registry.FindEntity(uint32_t(id))) {
                const fpVector2 to = target->Body.GetBoxCentre();
                draw->AddLine(from.x, from.y, to.x, to.y, PackedColorRed(), 0.0f);
            }
    });
}

} // namespace vek
