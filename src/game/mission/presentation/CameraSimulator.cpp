/*
 * Once a frame, moves the view's focus point by one chosen mover, eases the zoom, adds shake and
 * sets the session's time scale. Update lets a running glide go first, then the player's pan, then
 * the first unfinished sequence, then the followed entity; the result is clamped to the docked
 * ships before the camera is placed. Focus, zoom, shake and bullet-time state live in the World,
 * while the glides, the clock and the cached bounds live here. Bullet-time requests come from
 * projectile sequences, destroyed objects or direct calls, and their end times are compared with
 * the camera's own clock, which slow motion does not slow.
 */
#include "game/mission/presentation/CameraSimulator.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/MenuOptions.h"
#include "game/hud/minimap/MiniMapFrame.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/script/sequences/SequenceEnemyIntro.h"
#include "game/script/sequences/SequenceProjectile.h"
#include "game/script/sequences/SequenceSpawn.h"
#include "game/script/sequences/SequenceTeleport.h"
#include "game/script/sequences/SequenceTriggerTrap.h"
#include "game/session/camera/CameraPanController.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Entity.h"
#include "game/world/entities/GameObject.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/ShipExtent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <typeinfo>

namespace vek {
namespace {

// The zoom eases as 1 - 0.0001^dt.
constexpr float kZoomEasing = 0.0001f;
// A projectile's SlowMotion from this value up forces bullet time; lower values other than 0 leave
// it to chance.
constexpr int32_t kSlowMotionForced = 3;
// Its own generator, so that the camera's draws leave the battle's sequence of draws alone.
constexpr uint32_t kRandomSeed = 0x5eed;

// The fallback serves only when there is no settings handler at all; with one, the handler's own
// answer counts, even for a key it does not know.
float Setting(const char* key, float fallback)
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings ? settings->GetFloat(key) : fallback;
}

// Without a settings handler a flag counts as on.
bool Flag(const char* key)
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return !settings || settings->GetBool(key);
}

// Eases in and out: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5. The clamp holds the result
// at 1 for a p past 1, so a glide whose last frame overshoots its duration still ends at its
// target.
float Smooth(float p)
{
    p = std::clamp(p, 0.0f, 1.0f);
    return p * p * (3.0f - 2.0f * p);
}

// Id 0 means no entity, and one already marked for removal counts as gone. Looking ids up anew
// each frame lets the camera drop a vanished entity without being told.
const Entity* LiveEntity(const World& world, uint32_t id)
{
    const Entity* entity = id ? world.Registry.FindEntity(id) : nullptr;
    return entity && entity->RemovalState == 0 ? entity : nullptr;
}

} // namespace

// The world must already have its session, since ConfigurePan reads the game state from it. No pan
// inputs are stored yet, so this first call applies every pan setting.
CameraSimulator::CameraSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world), m_menu(MenuOptions()),
      m_pan(std::make_unique<CameraPanController>(world)), m_random(kRandomSeed)
{
    ConfigurePan();
}

// Defined here because the header only forward-declares CameraPanController, and the unique_ptr
// needs the full type to delete it.
CameraSimulator::~CameraSimulator() = default;

// Every game state other than Roaming counts as combat, for the pan resistance, the damping and
// the height offset alike.
bool CameraSimulator::IsCombat() const
{
    return m_world.GetSession().GetGameState() != GameState::Roaming;
}

void CameraSimulator::ConfigurePan()
{
    // Read again only when a setting, the game state or the screen kind may have changed: the settings'
    // lookups would otherwise cost the camera more than the rest of its frame.
    const PanInputs inputs{SettingsHandler::GetRevision(), IsCombat(), Screen::IsPhone(), m_panEnabled};
    // StopPanning empties m_panInputs, which makes this test fail and the settings apply again
    // even when no input has changed.
    if (m_panInputs && *m_panInputs == inputs)
        return;
    m_panInputs = inputs;
    float resistance = 0.0f;
    if (inputs.combat)
        resistance =
            inputs.phone ? m_menu.CameraResistanceTacticsSmallScreen : m_menu.CameraResistanceTactics;
    else
        resistance =
            inputs.phone ? m_menu.CameraResistanceRoamingSmallScreen : m_menu.CameraResistanceRoaming;
    m_pan->SetResistance(resistance);
    m_pan->SetResistanceDecrement(m_menu.CameraResistanceDecrementPerSecond);
    m_pan->SetOffsetMode(m_menu.CameraResistanceTempOffset ? 0 : 1);
    m_pan->SetPanSpeed(Setting("TacticsCamera.PanSpeed", 1200.0f));
    // Both the game's switch and the player's setting must allow the pan.
    m_pan->SetEnabled(m_panEnabled && Flag("TacticsCamera.MouseControl"));
}

// Only an actor on a node under fog of war is hidden; an actor without a node, or any other
// entity, counts as visible.
bool CameraSimulator::IsHidden(const Entity& entity) const
{
    if (!entity.IsActor())
        return false;
    const GraphNode* node = static_cast<const Actor&>(entity).Node;
    return node && (node->blockingFlags & kPathBlockFogOfWar) != 0;
}

// With a position of (100, 200), a box origin of (-10, -40), a box size of (20, 40) and an offset
// of 30, the point is (100, 150): the box's centre at (100, 180), moved up by subtracting from y.
fpVector2 CameraSimulator::GetEntityFocusPoint(const Entity& entity) const
{
    const Constants& constants = Constants::GetDefault();
    const float raise = IsCombat() ? constants.cameraHeightOffset : constants.cameraHeightOffsetRoaming;
    const PhysicsBody& body = entity.Body;
    return body.GetPosition() + body.BoxOrigin + body.BoxSize * 0.5f - fpVector2(0.0f, raise);
}

// Sets the focus directly, without easing. Update goes on following the entity only while
// View.Panned is clear, and this method leaves that flag as it is.
void CameraSimulator::SnapToEntity(const Entity& entity)
{
    m_followedId = entity.Id;
    m_world.CameraState.Hold = false;
    m_world.View.FocusPoint = m_world.CameraState.Target = GetEntityFocusPoint(entity);
}

void CameraSimulator::ResumeAutoCamera(const Entity* entity)
{
    // Tested before anything changes, so a hidden entity leaves the player's pan, the zoom and the
    // followed id as they were.
    if (entity && IsHidden(*entity))
        return;
    m_pan->Reset();
    m_panTo.Active = false;
    World::ViewControl& view = m_world.View;
    view.Panned = false;
    // Sets just the requested zoom; UpdateZoom then eases the camera back to it over the next
    // frames.
    m_world.Camera.requestedZoom = view.ZoomRestore;
    m_world.CameraState.Hold = false;
    // Id 0 makes FollowTarget fall back to the selected turn actor.
    m_followedId = entity ? entity->Id : 0;
}

void CameraSimulator::PanTo(const fpVector2& point, float seconds)
{
    // Field by field: a whole new glide each frame stalls on its copy through the stack.
    m_panTo.From = m_world.View.FocusPoint;
    m_panTo.To = point;
    m_panTo.Duration = seconds;
    m_panTo.Elapsed = 0.0f;
    m_panTo.Active = true;
    m_world.CameraState.Target = point;
    // Stays set after the glide has ended, so the camera rests at the point until ResumeAutoCamera
    // clears it.
    m_world.View.Panned = true;
}

void CameraSimulator::SetPanEnabled(bool enabled)
{
    // Part of the pan inputs, so switching it on takes effect at the next ConfigurePan.
    m_panEnabled = enabled;
    if (!enabled)
        StopPanning();
}

void CameraSimulator::StopPanning()
{
    m_pan->SetEnabled(false);
    // The next frame enables it again as the settings say.
    m_panInputs.reset();
    // The glide stops where it is; View.Panned is not cleared, so the focus does not jump back to
    // the followed entity.
    m_panTo.Active = false;
}

// The result tells only whether a zoom request was handled; a pan or a skipped bullet time does
// not show in it.
bool CameraSimulator::HandleInput(UserInput& input)
{
    ConfigurePan();
    m_pan->HandleInput(input);
    const World::BulletTime& bullet = m_world.BulletTimeState;
    // Only bullet time of the chance kind can be skipped. Moving its end to the present makes
    // IsBulletTimeActive false at once, as that test is strict, and the blend then fades the
    // slowdown out.
    if (bullet.Kind == kBulletTimeChance && IsBulletTimeActive() &&
        (input.IsPressed("skip") || input.pointer.tap))
        m_world.BulletTimeState.EndTime = m_clock;
    const MenuDefinition& menu = m_menu;
    if (!menu.EnableZoom)
        return false;
    Camera2D& camera = m_world.Camera;
    float zoom = camera.requestedZoom;
    if (input.pointer.wheel > 0.0f || input.IsPressed("camera_zoom_in"))
        zoom *= kZoomStep;
    else if (input.pointer.wheel < 0.0f || input.IsPressed("camera_zoom_out"))
        zoom /= kZoomStep;
    if (input.IsPressed("camera_zoom_reset"))
        zoom = 1.0f;
    // Without a zoom request the view must not be marked as panned below, or every frame of input
    // would stop the following.
    if (zoom == camera.requestedZoom)
        return false;
    const bool phone = Screen::IsPhone();
    const float low = phone ? menu.TacticsScaleMinSmallScreen : menu.TacticsScaleMin;
    const float high = phone ? menu.TacticsScaleMaxSmallScreen : menu.TacticsScaleMax;
    // The menu's two limits may come in either order; std::clamp is undefined when its lower bound
    // exceeds the upper.
    camera.requestedZoom = std::clamp(zoom, std::min(low, high), std::max(low, high));
    // A zoom counts as a pan: Update stops following until ResumeAutoCamera, which also puts the
    // zoom back.
    m_world.View.Panned = true;
    return true;
}

// Returns whether the glide has further to go. A duration of 0 or less jumps to the end on the
// first step. From x 0 to 100 in 2 seconds, 0.5 seconds in, p is 0.25 and the focus stands at
// about 15.6.
bool CameraSimulator::StepGlide(Glide& glide, float dt)
{
    glide.Elapsed += dt;
    const float p = glide.Duration > 0.0f ? glide.Elapsed / glide.Duration : 1.0f;
    m_world.View.FocusPoint = glide.From + (glide.To - glide.From) * Smooth(p);
    return p < 1.0f;
}

void CameraSimulator::Follow(const fpVector2& target, float dt)
{
    const Constants& constants = Constants::GetDefault();
    const float damping = IsCombat() ? constants.cameraDamping : constants.cameraDampingRoaming;
    m_world.CameraState.Target = target;
    fpVector2& focus = m_world.View.FocusPoint;
    // The damping is the share of the gap left after one second, and the power makes the path
    // independent of the frame rate. With 0.01 and a gap of 100, one step of 0.5 seconds leaves
    // 10; two steps of 0.25 leave 31.6 and then 10.
    focus = focus + (target - focus) * (1.0f - std::pow(damping, dt));
}

void CameraSimulator::MoveAtSpeed(const fpVector2& target, float speed, float dt)
{
    m_world.CameraState.Target = target;
    fpVector2& focus = m_world.View.FocusPoint;
    const fpVector2 to = target - focus;
    const float distance = to.Length();
    const float step = speed * dt;
    // The last step assigns the target itself, so an exact comparison with it holds afterwards,
    // which the teleport step relies on. A speed of 0 or less jumps there, and a distance of 0
    // takes the first branch, so it is never divided by. At speed 600 and 0.02 seconds the step is
    // 12 pixels' worth of a 100 gap.
    focus = distance <= step || speed <= 0.0f ? target : focus + to * (step / distance);
}

// Moves the focus itself for the step types it knows; on false it has moved nothing and Update
// falls through to following. The type name picks the branch and the cast then confirms the class.
bool CameraSimulator::SequenceTarget(Sequence& sequence, float dt, fpVector2& focus)
{
    const Constants& constants = Constants::GetDefault();
    const std::string& type = sequence.GetTypeName();
    // Leaves the focus untouched when the entity is gone, so the caller can try another source or
    // give up.
    auto entityFocus = [&](uint32_t id) -> bool {
        const Entity* entity = LiveEntity(m_world, id);
        if (entity)
            focus = GetEntityFocusPoint(*entity);
        return entity != nullptr;
    };
    if (type == "projectile") {
        auto* shot = dynamic_cast<SequenceProjectile*>(&sequence);
        if (!shot)
            return false;
        // The shot itself comes first, then its target entity, then the centre of its focus
        // rectangle, so the camera still has somewhere to look before launch or after impact.
        if (const Entity* projectile = LiveEntity(m_world, shot->FollowedProjectileId)) {
            focus = projectile->Body.GetPosition();
        } else if (!entityFocus(shot->FocusTargetId)) {
            if (!shot->FocusPointSet)
                return false;
            focus = {shot->FocusRect.x + shot->FocusRect.width * 0.5f,
                     shot->FocusRect.y + shot->FocusRect.height * 0.5f};
        }
        Follow(focus, dt);
        return true;
    }
    float speed = 0.0f;
    if (type == "enemyIntro") {
        auto* intro = dynamic_cast<SequenceEnemyIntro*>(&sequence);
        if (!intro)
            return false;
        focus = intro->CameraPoint;
        speed = intro->CameraSpeed;
    } else if (type == "spawn") {
        auto* spawn = dynamic_cast<SequenceSpawn*>(&sequence);
        if (!spawn)
            return false;
        if (!entityFocus(spawn->SpawnPointId))
            return false;
        speed = spawn->CameraSpeed;
    } else if (type == "teleport") {
        auto* teleport = dynamic_cast<SequenceTeleport*>(&sequence);
        if (!teleport)
            return false;
        focus = teleport->CameraTarget;
        speed = constants.teleportCameraSpeed;
        MoveAtSpeed(focus, speed, dt);
        // Read before ClampToShips runs in this frame, so a target outside the ships' bounds can
        // still count as reached.
        teleport->CameraArrived = m_world.View.FocusPoint == focus;
        return true;
    } else if (type == "triggerTrap") {
        const auto* trap = dynamic_cast<SequenceTriggerTrap*>(&sequence);
        if (!trap || !entityFocus(trap->EntityId))
            return false;
        speed = constants.trapCameraSpeed;
    } else if (type == "actorEffect") {
        const auto* effect = dynamic_cast<SequenceActorEffect*>(&sequence);
        if (!effect || !entityFocus(effect->ActorId))
            return false;
        speed = constants.actorEffectCameraSpeed;
    } else if (type == "conversation") {
        auto* conversation = dynamic_cast<SequenceConversation*>(&sequence);
        if (!conversation)
            return false;
        // A new step or a moved focus point starts a new glide from wherever the focus is now, so
        // a change of speaker in mid-glide causes no jump. Otherwise the running glide goes on.
        if (m_conversationSequence != &sequence || m_conversation.To != conversation->FocusPoint) {
            // The farther the speaker, the longer the camera takes, within the limits.
            const fpVector2 from = m_world.View.FocusPoint;
            const float distance = (conversation->FocusPoint - from).Length();
            const float span =
                constants.conversationCameraDistanceMax - constants.conversationCameraDistanceMin;
            // With distance limits of 100 and 500, a distance of 300 gives a share of 0.5; time
            // limits of 0.5 and 1.5 seconds then give 1 second. Limits that leave no span take the
            // longest time instead of dividing by 0.
            const float share =
                span > 0.0f
                    ? std::clamp((distance - constants.conversationCameraDistanceMin) / span, 0.0f, 1.0f)
                    : 1.0f;
            const float seconds =
                constants.conversationCameraTimeMin +
                (constants.conversationCameraTimeMax - constants.conversationCameraTimeMin) * share;
            m_conversation = Glide{from, conversation->FocusPoint, seconds, 0.0f, true};
            m_conversationSequence = &sequence;
        }
        m_world.CameraState.Target = conversation->FocusPoint;
        // The result is not needed: once the glide is over, Smooth stays at 1 and keeps the focus
        // on the speaker while the step lasts.
        StepGlide(m_conversation, dt);
        return true;
    } else {
        return false;
    }
    MoveAtSpeed(focus, speed, dt);
    return true;
}

// Tries the followed entity, then the selected turn actor, and passes over either when it is gone
// or hidden in fog.
fpVector2 CameraSimulator::FollowTarget() const
{
    const Entity* followed = LiveEntity(m_world, m_followedId);
    if (followed && IsHidden(*followed))
        followed = nullptr;
    if (!followed) {
        const int32_t index = m_world.SelectedTurnActor;
        const auto& ids = m_world.TurnActorIds;
        const Entity* turn =
            index >= 0 && size_t(index) < ids.size() ? LiveEntity(m_world, ids[size_t(index)]) : nullptr;
        if (turn && !IsHidden(*turn))
            followed = turn;
    }
    // With nobody to follow, the present focus is its own target, so the camera stays still.
    if (!followed)
        return m_world.View.FocusPoint;
    const fpVector2 focus = GetEntityFocusPoint(*followed);
    fpVector2 aimEnd;
    // While the actor has an aim preview, looks halfway between it and the aim's end: 100 and 500
    // on an axis give 300.
    if (followed->IsActor() && m_owner.GetActorSimulator().GetAimSimulator().GetPreviewEndPoint(
                                   static_cast<const Actor&>(*followed), aimEnd))
        return (focus + aimEnd) * 0.5f;
    return focus;
}

void CameraSimulator::UpdateZoom(float dt)
{
    Camera2D& camera = m_world.Camera;
    if (camera.zoom == camera.requestedZoom)
        return;
    // Half a second leaves 0.0001^0.5 = 0.01 of the gap, so a zoom from 1 to 2 stands at 1.99.
    camera.zoom += (camera.requestedZoom - camera.zoom) * (1.0f - std::pow(kZoomEasing, dt));
    // Easing alone only creeps closer. Landing exactly lets the early return above work and stops
    // the zoom from invalidating the cached ship bounds each frame.
    if (std::fabs(camera.requestedZoom - camera.zoom) < 1e-4f)
        camera.zoom = camera.requestedZoom;
}

// The three kinds differ in what may refuse them: chance needs a finished cooldown and a lucky
// draw, prefer needs just the cooldown, force needs neither. A kind outside 1 to 3, such as an
// object's 0, does nothing.
void CameraSimulator::RequestBulletTime(int32_t kind, float bonus)
{
    if (kind < kBulletTimeChance || kind > kBulletTimeForce)
        return;
    const Constants& constants = Constants::GetDefault();
    World::BulletTime& bullet = m_world.BulletTimeState;
    const bool forced = kind == kBulletTimeForce;
    float factor = constants.bulletTimeTimeFactor;
    float duration = 0.0f;
    if (forced) {
        factor = constants.bulletTimeForcedTimeFactor;
        duration = constants.bulletTimeDurationMax + constants.bulletTimeForcedExtraDuration;
    } else {
        duration = m_random.RangeFloat(constants.bulletTimeDurationMin, constants.bulletTimeDurationMax);
    }
    duration += bonus;
    if (IsBulletTimeActive()) {
        // A later request while it runs lengthens it.
        bullet.EndTime = std::max(bullet.EndTime, m_clock + duration);
        // Of overlapping requests the stronger slowdown and the higher kind win; a higher kind
        // also means that the player can no longer skip it. The cooldown is not restarted.
        m_factor = std::min(m_factor, factor);
        bullet.Kind = std::max(bullet.Kind, kind);
        return;
    }
    if (!forced) {
        if (bullet.Cooldown > 0.0f)
            return;
        if (kind == kBulletTimeChance && !(m_random.NextFloat() < constants.bulletTimeKillshotChance))
            return;
    }
    bullet.Kind = kind;
    bullet.EndTime = m_clock + duration;
    // Counts from the start of bullet time, not from its end, and a forced one sets it too.
    bullet.Cooldown = constants.bulletTimeGlobalCooldown;
    m_factor = factor;
}

bool CameraSimulator::IsBulletTimeActive() const
{
    const World::BulletTime& bullet = m_world.BulletTimeState;
    // Kind keeps its value after the end, so the end time decides.
    return bullet.Kind != 0 && m_clock < bullet.EndTime;
}

float CameraSimulator::GetTimeFactor() const
{
    // With a factor of 0.3 and a blend of 0.5 this gives 1 - 0.5 * 0.7 = 0.65. m_factor is kept
    // after bullet time ends, so the fade back to 1 starts from the same slowdown.
    return 1.0f - m_world.BulletTimeState.Blend * (1.0f - m_factor);
}

void CameraSimulator::OnObjectDestroyed(const Entity& entity)
{
    const auto* object = dynamic_cast<const GameObject*>(&entity);
    if (!object || !object->Definition)
        return;
    RequestBulletTime(object->Definition->deathBulletTime, object->Definition->bonusBulletTime);
}

void CameraSimulator::StartSequenceBulletTime(Sequence* head)
{
    // Checked every frame: the exact type stands for the "projectile" kind, without a name compare and a
    // cast.
    if (!head || head == m_bulletTimeSequence || typeid(*head) != typeid(SequenceProjectile))
        return;
    const auto* shot = static_cast<const SequenceProjectile*>(head);
    // Not remembered as handled, so the step is looked at again next frame and can still ask
    // later.
    if (shot->SlowMotion == 0)
        return;
    // Marks the step before the request, so a chance that fails is not drawn again on every frame
    // the projectile stays at the head.
    m_bulletTimeSequence = head;
    RequestBulletTime(shot->SlowMotion >= kSlowMotionForced ? kBulletTimeForce : kBulletTimeChance, 0.0f);
}

// Moves the blend linearly towards its goal: a frame of 0.02 seconds adds 0.1, so the full change
// takes ten such frames. The cooldown runs down here on unscaled time, during bullet time as well.
void CameraSimulator::UpdateBulletTime(float dt)
{
    World::BulletTime& bullet = m_world.BulletTimeState;
    bullet.Cooldown = std::max(0.0f, bullet.Cooldown - dt);
    const float goal = IsBulletTimeActive() ? 1.0f : 0.0f;
    const float step = dt / kBulletTimeBlendSeconds;
    bullet.Blend =
        goal > bullet.Blend ? std::min(goal, bullet.Blend + step) : std::max(goal, bullet.Blend - step);
}

// Searches all the sequences, not just the head, since a step further back can have its popup open
// too.
bool CameraSimulator::TutorialPopupHolds() const
{
    for (const SequencePtr& sequence : m_world.Sequences) {
        if (!sequence || sequence->Done || std::string_view(sequence->GetTypeName()) != "actorEffect")
            continue;
        const auto* effect = dynamic_cast<const SequenceActorEffect*>(sequence.get());
        if (!effect)
            continue;
        if (effect->TutorialPopup && !effect->TutorialPopup->IsClosed())
            return true;
    }
    return false;
}

fpVector2 CameraSimulator::ShakeOffset(float dt)
{
    World::CameraFocus& state = m_world.CameraState;
    fpVector2 offset;
    World::CameraShake& shake = state.Shake;
    if (shake.TimeLeft > 0.0f && shake.Duration > 0.0f) {
        // Fades linearly: an amplitude of 8 over 0.4 seconds has a strength of 2 with 0.1 seconds
        // left. Time is taken off after use, so the first frame gets the full amplitude.
        const float strength = shake.Amplitude * (shake.TimeLeft / shake.Duration);
        offset += fpVector2(m_random.RangeFloat(-1.0f, 1.0f), m_random.RangeFloat(-1.0f, 1.0f)) * strength;
        shake.TimeLeft = std::max(0.0f, shake.TimeLeft - dt);
    }
    World::CameraRecoil& recoil = state.Recoil;
    if (recoil.TimeLeft > 0.0f && recoil.Duration > 0.0f) {
        offset += recoil.Kick * (recoil.TimeLeft / recoil.Duration);
        recoil.TimeLeft = std::max(0.0f, recoil.TimeLeft - dt);
    }
    // Unlike the shake and the recoil, this kick does not fade; it acts vertically at full size
    // until its time is up.
    if (state.KickTimeLeft > 0.0f) {
        offset.y += state.Kick;
        state.KickTimeLeft = std::max(0.0f, state.KickTimeLeft - dt);
    }
    return offset;
}

void CameraSimulator::ClampToShips()
{
    const Camera2D& camera = m_world.Camera;
    const float zoom = camera.zoom > 0.0f ? camera.zoom : 1.0f;
    const float width = camera.viewport.width, height = camera.viewport.height;
    // Keyed by what the view's size is made of, so that a frame with nothing new needs no division.
    if (!m_ships || m_ships->revision != m_world.ShipsRevision || m_ships->zoom != zoom ||
        m_ships->width != width || m_ships->height != height) {
        // The clamp's own corners, so that clamping to them later gives what it would.
        constexpr float kFar = std::numeric_limits<float>::infinity();
        // A higher zoom shows less of the world: 1920 by 1080 at zoom 2 covers 960 by 540.
        const fpVector2 view = fpVector2(width, height) * (1.0f / zoom);
        ShipsBounds bounds{m_world.ShipsRevision, zoom, width, height};
        fpRect ships;
        bounds.any = DockedShipsRect(m_world, ships);
        if (bounds.any) {
            bounds.low = vek::ClampToShips({-kFar, -kFar}, ships, view);
            bounds.high = vek::ClampToShips({kFar, kFar}, ships, view);
        }
        // Stored even when no ship is docked, so the search is not repeated each frame. A change
        // to the ships shows here only once ShipsRevision changes.
        m_ships = bounds;
    }
    if (!m_ships->any)
        return;
    fpVector2& focus = m_world.View.FocusPoint;
    focus = {std::clamp(focus.x, m_ships->low.x, m_ships->high.x),
             std::clamp(focus.y, m_ships->low.y, m_ships->high.y)};
}

// The offset goes into the camera's position, not into the focus, so shake neither builds up from
// frame to frame nor disturbs the following. The transform is rebuilt last, after the zoom and the
// position are final.
void CameraSimulator::PlaceCamera(const fpVector2& offset)
{
    Camera2D& camera = m_world.Camera;
    camera.position = m_world.View.FocusPoint + m_world.View.PanOffset + offset;
    camera.UpdateTransform();
}

float CameraSimulator::Update(const UpdateInfo&)
{
    GameSession& session = m_world.GetSession();
    const float dt = session.frameTime;
    m_clock += dt;
    ConfigurePan();
    m_pan->Update(dt);

    Sequence* head = m_world.FirstUnfinishedSequence();
    fpVector2 focus;
    // Tested before View.Panned, because PanTo sets both and the glide would otherwise never move.
    if (m_panTo.Active) {
        m_panTo.Active = StepGlide(m_panTo, dt);
    } else if (m_world.View.Panned) {
        // The player's pan moves the focus itself.
    } else if (head && SequenceTarget(*head, dt, focus)) {
        // A step that steers the camera ends a hold, so following resumes once the step is done.
        m_world.CameraState.Hold = false;
    } else if (!m_world.CameraState.Hold) {
        Follow(FollowTarget(), dt);
    }
    // Must run before ClampToShips, whose bounds depend on this frame's zoom.
    UpdateZoom(dt);
    const fpVector2 offset = ShakeOffset(dt);
    ClampToShips();
    PlaceCamera(offset);

    // Comes before UpdateBulletTime so that a request accepted now starts to blend in this same
    // frame.
    StartSequenceBulletTime(head);
    UpdateBulletTime(dt);
    const float factor = GetTimeFactor();
    // An open tutorial popup stops the session's time altogether, yet the returned factor still
    // tells only of bullet time. The camera keeps moving, as it runs on the frame time instead.
    session.timeScale = TutorialPopupHolds() ? 0.0f : factor;
    return factor;
}

} // namespace vek
