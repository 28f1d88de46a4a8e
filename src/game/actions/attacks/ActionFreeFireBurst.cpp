// The aimed shot while performing: the burst's planned angles and sweep, then whether the action ends,
// counts, or aims again for the weapon's next round.
#include "game/actions/attacks/ActionFreeFire.h"

#include "engine/foundation/math/Random.h"
#include "game/actions/ActionContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/battle/physics/ProjectileSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Projectile.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// An offset range whose middle is closer to zero than this counts as centred on the aim.
constexpr float kCentredOffset = 0.00001f;
constexpr float kRegroupSpread = 0.01f;

bool AnyProjectile(World& world)
{
    bool found = false;
    world.Registry.Projectiles.ForEach([&found](const Projectile& shot) {
        // Projectiles already marked for removal do not hold up the action.
        if (shot.RemovalState == 0)
            found = true;
    });
    return found;
}

} // namespace

std::vector<float> ActionFreeFire::PlanBurst(const WeaponDefinition& weapon, float aimAngle, int32_t shots,
                                             int32_t groups, Random& random)
{
    // Starting from the aim angle also covers shots the groups leave over: 7 shots in 3 groups
    // make groups of 2, and the seventh goes straight along the aim.
    std::vector<float> angles(size_t(std::max(shots, 0)), aimAngle);
    if (shots < 2)
        return angles;
    // Two shots in two groups would leave no pairs to fan out; every group has at least one shot.
    groups = std::clamp(groups, 1, shots);
    const int32_t count = shots / groups;
    // At least one, as a group of a single shot would otherwise divide by zero below.
    const int32_t pairs = std::max(count / 2, 1);
    const float lo = std::min(weapon.AngleOffsetMin, weapon.AngleOffsetMax);
    const float hi = std::max(weapon.AngleOffsetMin, weapon.AngleOffsetMax);
    const float mid = std::abs((lo + hi) / 2.0f);
    for (int32_t g = 0; g < groups; ++g) {
        float* group = angles.data() + size_t(g * count);
        // Centred offsets fan out to alternating sides, wider with each pair. Four shots with
        // offsets of -0.1 and 0.1 land near 0.05 on both sides, then near 0.1, each varied by up
        // to a tenth.
        if (weapon.AngleReset || mid < kCentredOffset) {
            const int32_t first = random.NextInt(2);
            for (int32_t i = 0; i < count; ++i) {
                const float side = i % 2 == first ? lo : hi;
                // Capped for odd counts: the fifth of five shots would otherwise reach 1.5 times
                // the offset.
                const float reach = std::min(float(i / 2 + 1) / float(pairs), 1.0f);
                group[i] = aimAngle + reach * (side * random.RangeFloat(0.9f, 1.1f));
            }
            continue;
        }
        // The first group may start anywhere in the offset range, while later groups return to
        // within 0.01 of the aim.
        group[0] = aimAngle +
                   (g == 0 ? random.RangeFloat(lo, hi) : random.RangeFloat(-kRegroupSpread, kRegroupSpread));
        // Each shot starts from the one before, so the spread drifts: offsets of 0.02 to 0.04 put
        // the third shot of the first group 0.06 to 0.12 away.
        for (int32_t i = 1; i < count; ++i)
            group[i] = group[i - 1] + random.RangeFloat(lo, hi);
    }
    return angles;
}

float ActionFreeFire::BurstInterval(const Actor& actor, const WeaponDefinition& weapon) const
{
    return actor.ActorDef->properties.GetFloat("RapidFireTime", 0.0f) +
           Definition->properties.GetFloat("RapidFireTime", 0.0f) + weapon.RapidFireTime;
}

void ActionFreeFire::TakeNextBurstAngle(const Actor& actor)
{
    // With no planned angle left, the last goal and speed stay as they are.
    if (BurstIndex < 0 || size_t(BurstIndex) >= BurstAngles.size())
        return;
    NextBurstAngle = BurstAngles[size_t(BurstIndex)];
    // A burst without an interval jumps to each angle.
    BurstTurnSpeed = RapidTimer > 0.0f ? (NextBurstAngle - actor.AimAngle) / RapidTimer : 0.0f;
    ++BurstIndex;
}

void ActionFreeFire::UpdatePerform(float dt, ActionContext& context)
{
    Actor& actor = context.TheActor;
    ActorSimulator& actors = context.Owner.GetActorSimulator();
    RemoveMuzzleEffect(context);
    // Counts down the delay left by the volley or by the start of a charge; until it has run out
    // nothing else here moves.
    if (DelayTimer > 0.0f) {
        DelayTimer -= dt;
        return;
    }
    // Judged before this frame's shot, so a burst cannot finish in the frame that fires its last
    // round. Charging does not wait for projectiles.
    context.Proceed = actor.Charging || (!AnyProjectile(context.TheWorld) && ShotsLeft < 2);
    if (ShotsLeft >= 2) {
        RapidTimer -= dt;
        actor.AimAngle += BurstTurnSpeed * dt;
        if (RapidTimer <= 0.0f) {
            const WeaponDefinition* weapon = FindWeapon(context);
            RapidTimer = weapon ? BurstInterval(actor, *weapon) : 0.0f;
            --ShotsLeft;
            // Sets the exact planned angle, removing what the frame steps of the sweep overshot or
            // fell short.
            actor.AimAngle = NextBurstAngle;
            AimSimulator& aim = actors.GetAimSimulator();
            // A blocked shot is skipped but still counts towards the burst, and its damage
            // modifier is not asked for.
            if (aim.IsAimClear(actor))
                aim.Fire(actor, GetDamageModifier(context), FocusTarget(context), true);
            if (ShotsLeft >= 2) {
                TakeNextBurstAngle(actor);
            } else {
                actor.Shooting = false;
                actor.AimGizmoDragging = false;
            }
        }
        SetAnimation(actor, actor.Shooting ? "reaim" : "fire");
    }
    actor.ShotsPerClip = actors.GetAmmo(actor);
    // With ammo for two volleys, one fired leaves another, so the actor goes back to aiming.
    if (actor.ShotsFired < actor.ShotsPerClip) {
        Reaim = true;
        SetAnimation(actor, "reaim");
        actor.Shooting = true;
    }
    if (!context.Proceed)
        return;
    context.Reselect = !actor.Charging && actor.ShotsFired < actor.ShotsPerClip;
    // Proceed changes its meaning here, from being finished to what follows. With ammo 2, the
    // first volley gives Reselect and Proceed, the second gives End. With ammo 1, the single
    // volley gives Proceed alone.
    context.Proceed = actor.ShotsFired == 1 || actor.Charging;
    context.End = !context.Proceed;
    // The next time the action is selected it waits for the weapon to be raised again.
    AimAnimationPending = true;
    context.Owner.GetProjectileSimulator().ClearRicochetKillFlag();
}

} // namespace vek
