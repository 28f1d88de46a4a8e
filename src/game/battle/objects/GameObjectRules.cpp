/*
 * Applies the per-frame and per-round rules of game objects. Each frame Update walks a snapshot of
 * ids, removes the objects whose time is up, and lets the rest run their cover, door, fade and
 * trigger rules; the queued oil and the presentation steps follow after the walk. Round timers are
 * counted down separately by TickRoundTimers, and the next Update acts on those that reached 0.
 * Popup covers derive their state from the actors around them and from those walking, using
 * scratch lists that are refilled for each cover.
 */
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/EscalationSimulator.h"
#include "game/mission/presentation/PointerSimulator.h"
#include "game/script/Sequence.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <utility>

namespace vek {
namespace {

constexpr float kCoverReachX = 120.0f;
constexpr float kCoverReachY = 60.0f;
constexpr int32_t kCoverQueryHeight = 3;
constexpr float kCoverSoundVolume = 1.0f;
constexpr float kCoverSoundPitch = 1.0f;

// Dropping the fraction rounds toward zero, which equals rounding down only for positions from 0
// up.
iVector2 TileAt(fpVector2 position)
{
    return {int32_t(position.x / kTileWidth), int32_t(position.y / kTileHeight)};
}

} // namespace

// The size grows by twice the reach because the corner moves out by one reach. A box of 100 by 50
// at (600, 300) becomes 340 by 170 at (480, 240).
fpRect GameObjectSimulator::AroundBox(const GameObject& object)
{
    const PhysicsBody& body = object.Body;
    const fpVector2 corner = body.GetPosition() + body.BoxOrigin;
    return {corner.x - kCoverReachX, corner.y - kCoverReachY, body.BoxSize.x + 2.0f * kCoverReachX,
            body.BoxSize.y + 2.0f * kCoverReachY};
}

// Only references to the owner and the world are kept, so both must outlive the simulator. Each
// DebugOption is a temporary that ends with its statement, so whatever lasts of it comes from its
// constructor.
GameObjectSimulator::GameObjectSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    DebugOption(DebugOption::kToggle, "invincible", "actor");
    DebugOption(DebugOption::kButton, "killAll", "game debug");
    DebugOption(DebugOption::kButton, "takeAll", "game debug");
    DebugOption(DebugOption::kToggle, "ids", "game debug");
    DebugOption(DebugOption::kToggle, "names", "game debug");
    DebugOption(DebugOption::kToggle, "actorNames", "actor");
}

void GameObjectSimulator::Update(const UpdateInfo& frame)
{
    const float dt = frame.dt;
    // Read once before the walk: a sequence that one object's trigger queues does not hold back
    // the triggers of the objects after it in this frame.
    const bool sequencePending = m_world.FirstUnfinishedSequence() != nullptr;
    // The rules may spawn and remove objects, which the registry's walk does not allow.
    m_objectIds.clear();
    m_world.Registry.GameObjects.ForEach([this](GameObject& object) { m_objectIds.push_back(object.Id); });
    // Looking each id up again skips objects that an earlier object's rule has removed. Objects
    // spawned during the walk are not in the list and get their first turn next frame.
    for (const uint32_t id : m_objectIds) {
        GameObject* object = m_world.Registry.GameObjects.Find(id);
        if (!object || object->RemovalState != 0)
            continue;
        if (!KeepObject(*object, dt)) {
            m_owner.GetEntitySimulator().RemoveEntity(*object, false);
            continue;
        }
        const int32_t special = object->Definition->specialType;
        if (special == kSpecialTypeCoverPopup)
            UpdateCoverPopup(*object);
        else if (special == kSpecialTypeDoor)
            PointAtUnexploredDoor(static_cast<Door&>(*object));
        StepFade(*object, dt);
        if (!sequencePending)
            CheckHitpointTriggers(*object);
    }
    PlaySpawnSequence(dt);
    // The exchange empties the queue before the loop starts, so oil queued while a patch spreads
    // waits for the next frame and cannot disturb the iteration.
    for (const PendingOil& oil : std::exchange(m_pendingOil, {}))
        SpawnOilPatch(oil.position, oil.range, oil.kinds);
    PlayObjectEffects();
    PlayVictory(dt);
}

// A round timer other than 0 keeps the object, and a negative one never runs out, since
// TickRoundTimers leaves it alone. At 0 the object stays only while a started countdown is
// unfinished; without a countdown it goes on this frame.
bool GameObjectSimulator::KeepObject(GameObject& object, float dt)
{
    const bool roaming = m_world.GetSession().GetGameState() == GameState::Roaming;
    // While roaming, a running countdown decides even if rounds are left. In other states it
    // stands still until the round timer is 0.
    if (object.TurnsAlive != 0 && !(object.FadeCountdown.IsRunning() && roaming))
        return true;
    object.FadeCountdown.Update(dt);
    return object.FadeCountdown.IsRunning() && !object.FadeCountdown.IsFinished();
}

// Fade runs from 0, fully shown, to 1, fully faded. Fading out takes the definition's time, or one
// second when that is not positive, which also avoids a division by zero; fading back in takes one
// second. With a time of 0.5 and a frame of 0.1, Fade rises by 0.2.
void GameObjectSimulator::StepFade(GameObject& object, float dt)
{
    if (object.FadingOut) {
        const float time = object.Definition->fadeoutTime;
        object.Fade = std::min(1.0f, object.Fade + dt / (time > 0.0f ? time : 1.0f));
    } else if (object.Fade > 0.0f) {
        object.Fade = std::max(0.0f, object.Fade - dt);
    }
}

void GameObjectSimulator::PointAtUnexploredDoor(const Door& door)
{
    if (door.RoomLinks.empty() || m_world.IsTileClear(TileAt(door.Body.GetBoxCentre()), true))
        return;
    m_owner.GetPointerSimulator().ShowEntityPointer(
        door.Id, door.Body.GetBoxCentre() + door.Definition->pointerOffset, "subtle", false);
}

// FiredTriggers is the index of the next trigger, so each fires once and healing does not rearm
// it. With 40 of 100 points left and thresholds 0.75, 0.5 and 0.25, the first two fire in one
// call. A negative index turns the triggers off.
void GameObjectSimulator::CheckHitpointTriggers(GameObject& object)
{
    const auto& triggers = object.Definition->hitpointTriggers;
    const int32_t maxPoints = std::max(object.Definition->hitPoints, 1);
    const float health = float(object.HitPoints) / float(maxPoints);
    // Highest "Health" first: the first that does not qualify ends the walk.
    while (object.FiredTriggers >= 0 && size_t(object.FiredTriggers) < triggers.size() &&
           triggers[size_t(object.FiredTriggers)].health >= health) {
        const GameObjectDefinition::HitpointTrigger& trigger = triggers[size_t(object.FiredTriggers)];
        // Moved on before the events run, so events that lead back here cannot fire the same
        // trigger again.
        ++object.FiredTriggers;
        m_owner.GetEscalationSimulator().RunEventActions(trigger.events);
    }
}

bool GameObjectSimulator::IsCoverOfTile(const GameObject& cover, iVector2 tile)
{
    uint32_t right = 0;
    uint32_t left = 0;
    m_owner.GetActorSimulator().GetMovementSimulator().QueryCover(tile, right, left, kCoverQueryHeight);
    return right == cover.Id || left == cover.Id;
}

// A walker bound for the cover's own tile settles the result at 3. Otherwise a walker bound for a
// tile this object covers turns 2 into 1, while a 0 from the actors standing nearby stays.
int32_t GameObjectSimulator::CoverStateOfWalkers(const GameObject& cover, iVector2 coverTile, int32_t state)
{
    ActorSimulator& actors = m_owner.GetActorSimulator();
    m_walkers.clear();
    m_world.Registry.Actors.ForEach([this](Actor& actor) {
        if (actor.HasWalkSteps())
            m_walkers.push_back(&actor);
    });
    for (const Actor* actor : m_walkers) {
        const iVector2 target = actors.GetTargetTile(*actor);
        if (target == coverTile)
            return 3;
        if (state == 2 && IsCoverOfTile(cover, target))
            state = 1;
    }
    return state;
}

// The states are 0 when a standing actor uses the cover, 1 when a walker is heading for a tile it
// covers, 2 when nobody needs it, and 3 when its own tile is taken or about to be. Only 0 raises
// it.
void GameObjectSimulator::UpdateCoverPopup(GameObject& cover)
{
    const iVector2 coverTile = cover.GetTilePosition();
    if (m_world.IsTileClear(coverTile, false))
        return;
    m_nearby.clear();
    m_owner.GetPhysicsSimulator().CollectActorsInRect(AroundBox(cover), m_nearby);
    int32_t state = 2;
    bool standing = false;
    for (const Entity* entity : m_nearby) {
        if (!entity || !entity->IsActor())
            continue;
        const Actor& actor = static_cast<const Actor&>(*entity);
        // Actors under way are left to CoverStateOfWalkers, which judges them by where they are
        // going.
        if (actor.RemovalState != 0 || actor.HasWalkSteps() || !actor.ActorDef ||
            !actor.ActorDef->canTakeCover)
            continue;
        if (actor.GetTilePosition() == coverTile) {
            standing = true;
            break;
        }
        if (IsCoverOfTile(cover, m_owner.GetActorSimulator().GetTargetTile(actor)))
            state = 0;
    }
    state = standing ? 3 : CoverStateOfWalkers(cover, coverTile, state);

    // The trigger is raised every frame, but the sounds below play only on entering or leaving
    // state 0; changes among 1, 2 and 3 are silent.
    cover.RaiseAnimationTrigger(state == 0 ? "activate" : "deactivate");
    const int32_t previous = cover.OccupancyState;
    cover.OccupancyState = state;
    if (state == previous)
        return;
    if (state == 0)
        m_world.PlaySoundAtEntity("cover_popup_activated", cover, kCoverSoundVolume, kCoverSoundPitch);
    else if (previous == 0)
        m_world.PlaySoundAtEntity("cover_popup_deactivated", cover, kCoverSoundVolume, kCoverSoundPitch);
}

// A timer of 2 goes to 1 and then 0, and timers at 0 or below are left as they are. Paths are
// invalidated once after the walk, and only if an object with an enabled activation has just
// reached 0.
void GameObjectSimulator::TickRoundTimers()
{
    bool freed = false;
    m_world.Registry.GameObjects.ForEach([&freed](GameObject& object) {
        if (object.TurnsAlive <= 0)
            return;
        --object.TurnsAlive;
        freed = freed || (object.TurnsAlive == 0 && object.Activation.Enabled);
    });
    if (freed)
        m_owner.GetActorSimulator().GetMovementSimulator().InvalidatePaths();
}

} // namespace vek
