#pragma once

#include "engine/foundation/math/RollingAverage.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/actions/Action.h"
#include "game/definitions/actors/DamageInfo.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vek {

class Actor;
class Random;
class WeaponDefinition;

// The aimed shot: while selected the actor aims by stick, keys, the aim gizmo or (the AI) a chosen angle,
// its sight line is traced, and a confirmation fires one volley; a burst sweeps its planned angles, a
// weapon with more ammo fires again for the same action, and a charged weapon charges one turn and fires
// the next.
class ActionFreeFire : public Action
{
public:
    explicit ActionFreeFire(std::shared_ptr<const ActionDefinition> definition);

    // The switch of the debug option; nothing in the game sets it, a developer's tool may.
    struct DebugFlags
    {
        bool noAimSway = false;
    };
    static DebugFlags& GetDebugFlags();

    // The aim goal and angle never pass the vertical.
    static constexpr float kAimLimit = 1.5697963f;
    static constexpr float kGizmoRadius = 65.0f;
    static constexpr float kEdgePanMargin = 100.0f;
    // Seconds a requested shot waits for the aim to be ready.
    static constexpr float kFireWindow = 0.5f;
    static constexpr float kChargeDelay = 0.8f;
    // Longest wait for the actor's "Aim" animation before the aim counts as raised; shorter than the fire
    // window, so that a shot confirmed at once still goes.
    static constexpr float kAimAnimationTimeout = 0.3f;

    bool CanPerform(const AIActorContext& context) override;
    void Begin(ActionContext& context) override;
    bool HandleInput(UserInput& input, ActionContext& context) override;
    void AutoConfirm(ActionContext& context) override;
    void Confirm(ActionContext& context) override;
    void UpdateSelected(float dt, ActionContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;
    void End(ActionContext& context) override;
    // Added to the next volley's damage; reading it may spend what it is made of.
    virtual const DamageInfo* GetDamageModifier(ActionContext& context);

    // The key-aim acceleration after holding a key for that many seconds.
    static float KeyAimAcceleration(float holdTime);
    // One frame of stick aiming: the goal moved towards the wanted angle, at a speed by the distance left
    // and the stick's deflection.
    static float StepDirectAim(float goal, float wanted, float stickLength, float dt);
    // The planned absolute-to-facing angles of a burst of shots from the aim angle, in groups that each
    // restart near the aim ("ResetRapidFireAngle"); see the weapon's "RapidFire" group.
    static std::vector<float> PlanBurst(const WeaponDefinition& weapon, float aimAngle, int32_t shots,
                                        int32_t groups, Random& random);

    std::string WeaponName;
    std::string MuzzleEffectName;
    uint32_t MuzzleEffectId = 0;
    float FireTimer = std::numeric_limits<float>::infinity();
    bool AimAnimationPending = false;
    bool Reaim = false;
    float KeyAimDelta = 0.0f;
    fpVector2 Stick;
    fpVector2 Pan;
    bool PhoneScaleApplied = false;
    RollingAverage DirectionAverage{10};
    int32_t ShotsLeft = 0;
    float RapidTimer = 0.0f;
    std::vector<float> BurstAngles;
    int32_t BurstIndex = 0;
    float NextBurstAngle = 0.0f;
    float BurstTurnSpeed = 0.0f;

    // The actor's aim state that only this action keeps: the AI's aim was confirmed, the delay before the
    // AI fires (and after a volley), the key hold, the gizmo's size and grip, the charged shot's angle.
    bool AimConfirmed = false;
    float DelayTimer = 0.0f;
    float AimHoldTime = 0.0f;
    float GizmoScale = 1.0f;
    fpVector2 DragOffset;
    bool ChargedShot = false;
    float ChargeAngle = 0.0f;
    // Seconds waited for the "Aim" animation.
    float AimAnimationWait = 0.0f;
    // Seconds aimed, the clock of the sway.
    float AimClock = 0.0f;

protected:
    // The weapon this action fires: its override name, else the actor's own.
    const WeaponDefinition* FindWeapon(const ActionContext& context) const;

private:
    bool IsGizmoUsable(const ActionContext& context) const;
    void PlaceAimTargetAhead(ActionContext& context) const;
    void KeepMuzzleEffect(ActionContext& context);
    void RemoveMuzzleEffect(ActionContext& context);
    void AimByPlayer(float dt, ActionContext& context);
    void AimByComputer(float dt, ActionContext& context);
    // Steps 9 to 16 of a frame: the volley once the shot was requested.
    void FireVolley(ActionContext& context, const WeaponDefinition& weapon);
    void TakeNextBurstAngle(const Actor& actor);
    float BurstInterval(const Actor& actor, const WeaponDefinition& weapon) const;
    uint32_t FocusTarget(ActionContext& context) const;
    void ZeroInputs();
    // Raised only when it changes, so that a held state is not entered again every frame.
    void SetAnimation(Actor& actor, const char* trigger);

    std::string m_animation;
};

} // namespace vek
