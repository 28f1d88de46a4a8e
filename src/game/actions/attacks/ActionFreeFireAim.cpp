// The aimed shot while selected: the player's stick, keys and sway, the computer's wait on its aim, then the
// volley once the shot was requested.
#include "game/actions/attacks/ActionFreeFire.h"

#include "engine/foundation/math/Angle.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/math/SimplexNoise.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "game/actions/ActionContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/battle/actors/BarkSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Past this angle from the facing, a stick on the other side mirrors the aim rather than turning round.
constexpr float kMirrorAngle = kPi / 2.0f - 0.5f;
// The sideways push, as facing times stick, that must be exceeded before the actor turns round.
constexpr float kTurnStick = 0.25f;
constexpr float kKeyHoldMax = 0.5f;
constexpr float kKeyHoldRamp = 0.13f;
// The hold time drains three times as fast as it builds, so a full 0.5 s is gone about 0.17 s
// after the key is released.
constexpr float kKeyHoldDrain = 3.0f;
// The share of the sway left after one second. Raised to the power dt it decays alike at any frame
// rate: after 0.1 s about 20% is left.
constexpr float kSwayDecay = 1e-7f;
constexpr float kEdgePanSpeed = 1000.0f;
constexpr float kAimEpsilon = 0.00001f;
constexpr float kMinimumHoldDelay = 0.01f;
constexpr float kMinimumPostDelay = 0.01f;

float ClampAim(float angle)
{
    // The limit lies just short of a quarter turn, which keeps the aim on the side the actor
    // faces.
    return std::clamp(angle, -ActionFreeFire::kAimLimit, ActionFreeFire::kAimLimit);
}

float AimSensitivity()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    // Without settings the middle value 0.5 applies, which makes the key speed factor 0.9.
    return settings ? settings->GetFloat("Game.AimSensitivity") : 0.5f;
}

float Mirrored(float angle)
{
    // Reflects the angle about the vertical, keeping its sign: 1.2 becomes about 1.94 and -1.2
    // becomes about -1.94.
    return angle > 0.0f ? kPi - angle : -kPi - angle;
}

} // namespace

float ActionFreeFire::KeyAimAcceleration(float holdTime)
{
    // The curve is quadratic up to 0.13 s and linear after it, meeting at 1. A hold of 0.065 s
    // gives 0.25, 0.315 s gives 2 and the full 0.5 s gives 3.
    if (holdTime >= kKeyHoldRamp)
        return (holdTime - kKeyHoldRamp) * 2.0f / (kKeyHoldMax - kKeyHoldRamp) + 1.0f;
    const float ramp = std::clamp(holdTime / kKeyHoldRamp, 0.0f, 1.0f);
    return ramp * ramp;
}

float ActionFreeFire::StepDirectAim(float goal, float wanted, float stickLength, float dt)
{
    const float diff = wanted - goal;
    const float m = std::abs(diff);
    // A deflection of 0.1 or less counts as none, yet still moves the aim at a fifth of full speed
    // through the 0.2 term below.
    const float deflection = std::clamp((stickLength - 0.1f) / 0.9f, 0.0f, 1.0f);
    // Slow near the wanted angle for fine aiming, fast far from it. At full stick, 0.15 left gives
    // 0.375 radians a second, while 1.0 left would give about 6.4 and is capped at 6.
    const float speed =
        (m < 0.3f ? 1.5f * (m / 0.3f) * (m / 0.3f) : std::min(2.2f * (m + 0.7f) * (m + 0.7f), 6.0f)) *
        (0.8f * deflection + 0.2f);
    const float step = speed * dt;
    // Lands on the wanted angle when one step covers the distance, so a long frame cannot
    // overshoot and swing back.
    const float moved = m <= step ? wanted : goal + (diff > 0.0f ? step : -step);
    return ClampAim(moved);
}

void ActionFreeFire::AimByPlayer(float dt, ActionContext& context)
{
    Actor& actor = context.TheActor;
    World& world = context.TheWorld;
    AimSimulator& aim = context.Owner.GetActorSimulator().GetAimSimulator();
    // Camera and dragged target move by the same amount, so the gizmo stays under the pointer
    // while the view pans.
    const fpVector2 panned = Pan * (kEdgePanSpeed * dt);
    world.Camera.position += panned;
    if (actor.AimGizmoDragging)
        actor.AimTargetPoint += panned;
    // The stick takes precedence: while it is deflected, keys are ignored and their hold time
    // stands still.
    if (Stick.x != 0.0f || Stick.y != 0.0f) {
        fpVector2 facing(0.0f, 0.0f);
        float relative = 0.0f;
        aim.ResolveAimAngle(actor, facing, relative, std::atan2(Stick.y, Stick.x));
        // The angle is averaged over recent samples to smooth out stick jitter.
        DirectionAverage.Add(relative);
        float wanted = DirectionAverage.Average();
        if (facing.x != 0.0f && (facing.x > 0.0f) != (actor.Facing.x > 0.0f)) {
            if (std::abs(wanted) >= kMirrorAngle) {
                // The angle was measured for the opposite facing, so it is mirrored into the
                // current one. It then lies past the vertical, and StepDirectAim stops the goal at
                // the limit instead of turning the actor.
                wanted = Mirrored(wanted);
            } else if (facing.x * Stick.x > kTurnStick) {
                actor.Facing = facing;
                // Old samples were measured against the previous facing and would pull the average
                // astray, so it starts again from the current one.
                DirectionAverage.Reset();
                DirectionAverage.Add(relative);
            }
        }
        actor.AimGoal = StepDirectAim(actor.AimGoal, wanted, Stick.Length(), dt);
    } else {
        AimHoldTime = KeyAimDelta != 0.0f ? std::min(AimHoldTime + dt, kKeyHoldMax)
                                          : std::max(AimHoldTime - kKeyHoldDrain * dt, 0.0f);
        const float acceleration = KeyAimAcceleration(AimHoldTime);
        actor.AimGoal = ClampAim(actor.AimGoal + dt * acceleration * (AimSensitivity() + 0.4f) * KeyAimDelta);
    }
    const ActorDefinition& definition = *actor.ActorDef;
    const float amplitude = definition.aimShakeAmplitude, frequency = definition.aimShakeFrequency;
    AimClock += dt;
    // Noise of 0.5 gives no offset. The wobble is added to the shown angle alone, never to the
    // goal, so it cannot build up from frame to frame.
    const float wobble = amplitude > 0.0f && frequency > 0.0f && !GetDebugFlags().noAimSway
                             ? amplitude * (2.0f * SimplexNoise1Normalized(frequency * AimClock) - 1.0f)
                             : 0.0f;
    actor.AimSway *= std::pow(kSwayDecay, dt);
    actor.AimAngle = ClampAim(wobble + actor.AimGoal + actor.AimSway);
}

void ActionFreeFire::AimByComputer(float dt, ActionContext& context)
{
    Actor& actor = context.TheActor;
    // Runs after FireTimer was advanced, so a delay that ends here requests a shot that this same
    // frame can still fire.
    if (DelayTimer > 0.0f) {
        DelayTimer -= dt;
        if (DelayTimer <= 0.0f)
            FireTimer = 0.0f;
    } else if (AimConfirmed && std::abs(actor.AimGoal - actor.AimAngle) <= kAimEpsilon) {
        // The delay is kept above zero because the shot is requested by the countdown branch,
        // which a timer of zero would never enter.
        DelayTimer = std::max(actor.ActorDef->aimHoldDelay, kMinimumHoldDelay);
        // One confirmation leads to one shot; the next needs another AutoConfirm.
        AimConfirmed = false;
    }
}

// One frame of aiming: raise the weapon, move the aim, refresh the preview, then act on a shot
// requested within the window. Each early return leaves the action selected, while setting Proceed
// hands it on to UpdatePerform.
void ActionFreeFire::UpdateSelected(float dt, ActionContext& context)
{
    Actor& actor = context.TheActor;
    ActorSimulator& actors = context.Owner.GetActorSimulator();
    AimSimulator& aim = actors.GetAimSimulator();
    actor.Aiming = true;
    actor.Shooting = true;
    SetAnimation(actor, Reaim ? "reaim" : "aim");
    actor.ShotsPerClip = actors.GetAmmo(actor);
    FireTimer += dt;
    if (!AimAnimationPending && !MuzzleEffectName.empty())
        KeepMuzzleEffect(context);
    if (AimAnimationPending)
        ZeroInputs();
    const bool player = actors.IsPlayerControlled(actor);
    if (player)
        AimByPlayer(dt, context);
    else
        AimByComputer(dt, context);
    if (AimAnimationPending) {
        // The sample machines name their states in lower case. A machine that does not get there in time
        // (nothing steps it yet) must not keep the actor from ever firing.
        AimAnimationWait += dt;
        if (actor.AnimationMachine && !boost::iequals(actor.GetAnimationStateName(), "Aim") &&
            AimAnimationWait < kAimAnimationTimeout)
            return;
        AimAnimationPending = false;
        AimAnimationWait = 0.0f;
        if (Reaim)
            aim.GetOrCreateAimPreview(actor);
    }
    aim.UpdateAimPreview(actor);
    if (actor.Faction.view() == context.TheWorld.PlayerFaction)
        actor.AimBlocked = !aim.IsAimClear(actor);
    actor.AimReady = false;
    // Also taken when no shot was requested, as FireTimer is then infinite.
    if (FireTimer >= kFireWindow) {
        ZeroInputs();
        return;
    }
    // Uses up the request before the checks below, so a shot refused for a blocked line does not
    // go off later when the line clears.
    FireTimer = std::numeric_limits<float>::infinity();
    actor.AimReady = true;
    // Holds back the player alone; the computer's shot goes ahead even when its line is blocked.
    if (player && actor.AimBlocked) {
        ZeroInputs();
        return;
    }
    if (!actor.AimGizmoShown)
        context.Owner.GetCameraSimulator().ResumeAutoCamera(&actor);
    const WeaponDefinition* weapon = FindWeapon(context);
    if (!weapon) {
        ZeroInputs();
        return;
    }
    if (weapon->Charge) {
        // The first confirmation starts the charge and leaves without firing, so ShotsFired stays
        // as it was. The next one finds Charging set, clears it and goes on to the volley.
        if (!actor.Charging) {
            aim.RemoveAimPreview(actor);
            actor.Charging = true;
            // Kept for AutoConfirm, which aims the charged shot by it.
            ChargeAngle = aim.GetAimAngle(actor);
            DelayTimer = kChargeDelay;
            actors.GetBarkSimulator().BarkCharging(actor);
            context.Proceed = true;
            return;
        }
        actor.Charging = false;
        ChargedShot = true;
    }
    FireVolley(context, *weapon);
}

void ActionFreeFire::FireVolley(ActionContext& context, const WeaponDefinition& weapon)
{
    Actor& actor = context.TheActor;
    const PropertyMap& properties = Definition->properties;
    const PropertyMap& actorProperties = actor.ActorDef->properties;
    // Stays at one when the action ignores rapid fire.
    ShotsLeft = 1;
    bool burst = false;
    if (!properties.GetBool("IgnoreRapidFire", false)) {
        int32_t shots = weapon.Shots, groups = 1;
        float interval = weapon.RapidFireTime;
        if (Actor::CanUseWeaponAttacks(actor)) {
            groups = properties.GetInt("RapidFireShots", 1);
            // The counts multiply: 2 for the action, 3 for the actor and 1 for the weapon make a
            // burst of 6.
            shots = groups * actorProperties.GetInt("RapidFireShots", 1) * weapon.Shots;
            interval = BurstInterval(actor, weapon);
        }
        ShotsLeft = shots;
        // Must be set before TakeNextBurstAngle, which divides by it to get the sweep speed.
        RapidTimer = interval;
        if (shots >= 2) {
            const bool resetGroups = properties.GetBool("ResetRapidFireAngle", false);
            BurstAngles =
                PlanBurst(weapon, actor.AimAngle, shots, resetGroups ? groups : 1, Random::GetGlobal());
            BurstIndex = 0;
            // The first shot leaves at the current aim, and the first planned angle is already the
            // goal of the second. In a burst of three, shots two and three use planned angles 0
            // and 1.
            TakeNextBurstAngle(actor);
            burst = true;
        }
    }
    actor.ShotsThisAction = ShotsLeft;
    // The aim has reached its goal; from here the burst's sweep owns the angle, and the hub's turning
    // would pull it back to the goal.
    actor.TurningAim = false;
    context.Owner.GetActorSimulator().GetAimSimulator().Fire(actor, GetDamageModifier(context),
                                                             FocusTarget(context), burst);
    // Records the state without raising a trigger here, so that a later "aim" or "reaim" counts as
    // a change.
    if (!burst)
        m_animation = "fire";
    if (weapon.ExtraCooldown >= 1)
        actor.Cooldowns[Id] = weapon.ExtraCooldown;
    // A burst keeps the actor shooting until UpdatePerform has fired its last shot.
    actor.Shooting = burst;
    ++actor.ShotsFired;
    const float postDelay = actor.ActorDef->attackPostDelay;
    // A single shot waits at least a moment even with no delay defined, so UpdatePerform spends a
    // frame on the timer before it looks for projectiles in flight. A burst without a delay starts
    // its sweep at once.
    DelayTimer = postDelay == 0.0f && ShotsLeft <= 1 ? kMinimumPostDelay : postDelay;
    context.Proceed = true;
    ZeroInputs();
}

} // namespace vek
