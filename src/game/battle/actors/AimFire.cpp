// One volley of a weapon: the projectiles spawned and traced at once, the action's damage spread over
// them, their hits predicted, the camera's focus and slow motion chosen, then the shots re-armed to fly.
#include "game/battle/actors/AimSimulator.h"

#include "engine/foundation/math/Angle.h"
#include "engine/foundation/math/Random.h"
#include "game/actions/attacks/AttackStats.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/physics/ProjectileSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceProjectile.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/Projectile.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Sort key for a shot whose trace damages nothing, so that it is predicted after shots that hit
// earlier than this.
constexpr float kNoDamageTime = 10000.0f;
constexpr float kPreTraceDistance = 10000.0f;
constexpr float kDrawFireSeconds = 4.0f;
constexpr float kFocusHalfSize = 40.0f;
constexpr int32_t kSlowMotionKill = 1;
constexpr int32_t kSlowMotionPlayerKill = 3;

int32_t RoundAway(float x)
{
    return int32_t(x > 0.0f ? std::floor(x + 0.5f) : std::ceil(x - 0.5f));
}

fpRect CollisionBoxOf(const GameObject& object)
{
    return object.Body.GetBounds();
}

// An all-zero rectangle counts as empty and collapses onto the first point. Without that case the
// bounds would stretch from the world origin to the path.
void Grow(fpRect& bounds, fpVector2 point)
{
    if (bounds.x == 0.0f && bounds.y == 0.0f && bounds.width == 0.0f && bounds.height == 0.0f) {
        bounds = {point.x, point.y, 0.0f, 0.0f};
        return;
    }
    const float right = std::max(bounds.Right(), point.x), bottom = std::max(bounds.Bottom(), point.y);
    bounds.x = std::min(bounds.x, point.x);
    bounds.y = std::min(bounds.y, point.y);
    bounds.width = right - bounds.x;
    bounds.height = bottom - bounds.y;
}

// The three low bits of k each switch one channel off: 0 is white, 1 is cyan, 7 is black, and 8
// starts again at white. Red sits in the top byte and alpha in the lowest.
uint32_t DrawFireColour(int32_t k)
{
    const uint32_t r = (k & 1) ? 0 : 255, g = (k & 2) ? 0 : 255, b = (k & 4) ? 0 : 255;
    return (r << 24) | (g << 16) | (b << 8) | 255u;
}

fpVector2 Rotated(fpVector2 v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

// Fires one volley in two passes. The first spawns the projectiles and traces them over a long
// distance, and the second, in PredictHits, reads those traces and resets the shots for their real
// flight. An action may call this several times, so the damage roll and remainder counters live on
// the actor between volleys.
void AimSimulator::Fire(Actor& actor, const DamageInfo* modifier, uint32_t focusTargetId, bool burst)
{
    RemoveAimPreview(actor);
    const WeaponDefinition* weapon = m_owner.GetActorSimulator().GetWeaponDefinition(actor);
    if (!weapon)
        return;
    const float aim = Actor::GetNormalizedAimAngle(actor);
    const fpVector2 body = actor.Body.GetPosition();
    const fpVector2 muzzle = actor.AimCurve.GetMuzzlePosition(body, aim);
    const fpVector2 direction(std::cos(aim), std::sin(aim));

    Sequence* head = m_world.FirstUnfinishedSequence();
    // A volley joins the projectile sequence that is already at the head of the queue, so
    // successive volleys share one camera sequence. Otherwise a new one is queued.
    const bool newSequence = !head || head->GetTypeName() != "projectile";
    SequenceProjectile& sequence = newSequence ? m_owner.GetSequenceSimulator().QueueProjectile()
                                               : static_cast<SequenceProjectile&>(*head);
    // Set again by each volley, which restarts the linger countdown that UpdateSequences runs
    // down.
    sequence.LingerTime = Constants::GetDefault().projectileCameraLingerTime;
    sequence.ShooterId = actor.Id;

    const int32_t count = weapon->ProjectileCount;
    // The count before this volley serves twice: zero marks the first volley of the action, and
    // before + i numbers a shot across volleys.
    const int32_t before = actor.ProjectilesFired;
    actor.ProjectilesFired += count;

    DamageInfo stats = GetModifiedAttackStats(actor, const_string_ref("Default"));
    // Runs when a volley opens a sequence, not when it joins one, and after the stats were read,
    // so changes made by this call do not reach the stats of this volley.
    if (newSequence)
        m_owner.GetActorSimulator().GetModifierSimulator().OnAttack(actor);
    const ActorDefinition& definition = *actor.ActorDef;
    if (modifier) {
        const int32_t baseAmount =
            definition.shotAmountOverride > 0 ? definition.shotAmountOverride : weapon->Damage.amount;
        AttackStats::ApplyModifier(stats, *modifier, baseAmount, weapon->Damage.amountExtra);
    }
    // The multiplier comes after the modifier and scales the fixed amount only; amountExtra is
    // rolled below unscaled.
    stats.amount = RoundAway(float(stats.amount) * definition.shotDamageMultiplier);

    Random& random = Random::GetGlobal();
    // Damage is rolled once per action and then split. With ActionDamage 17, one shot, ammunition
    // 5 and one projectile, the divisor is 5: each projectile gets 3 and a remainder of 2 is left
    // for PredictHits to hand out as single points.
    if (before == 0) {
        actor.ActionDamage =
            stats.amount + (stats.amountExtra >= 1 ? random.NextInt(stats.amountExtra + 1) : 0);
        // Ammunition or projectile count can be zero, and the result is used as a divisor, hence
        // the floor of 1.
        actor.ProjectileDivisor =
            std::max(1, actor.ShotsThisAction * m_owner.GetActorSimulator().GetAmmo(actor) * count);
        actor.DamageRemainder = actor.ActionDamage % actor.ProjectileDivisor;
        actor.DamageRemainderGiven = 0;
        actor.CritRemainder = stats.critAmount % actor.ProjectileDivisor;
        actor.CritRemainderGiven = 0;
    }
    const int32_t divisor = std::max(1, actor.ProjectileDivisor);
    const int32_t share = actor.ActionDamage / divisor;
    const int32_t critShare = stats.critAmount / divisor;

    m_shots.clear();
    for (int32_t i = 0; i < count; ++i) {
        Projectile* shot = CreateProjectile(actor, body, aim, false);
        if (!shot)
            continue;
        DamageInfo& damage = shot->Damage;
        // This is the projectile's own extra damage, rolled per shot on top of the action's shared
        // roll.
        if (damage.amountExtra >= 1)
            damage.amount += random.NextInt(damage.amountExtra + 1);
        damage.amount += share;
        damage.critAmount += critShare;
        damage.damageMultiplier *= stats.damageMultiplier;
        damage.damageRadius += stats.damageRadius;
        damage.critFactor *= stats.critFactor;
        damage.canCrit = damage.canCrit && stats.canCrit;
        damage.onHit.insert(damage.onHit.end(), stats.onHit.begin(), stats.onHit.end());
        // Each projectile carries its fraction of the action, for example 0.2 with a divisor of 5.
        damage.modifierFactor = 1.0f / float(divisor);

        // Shots of other factions that could achieve nothing are dropped. If the action deals 2
        // damage over 5 projectiles, the share is 0 and the remainder 2, so numbers 0 and 1 stay
        // while number 2 is removed and raises AbortAction, unless the projectile has damage,
        // on-hit effects or an end object of its own.
        const bool keep = actor.Faction.view() == std::string_view(m_world.PlayerFaction) ||
                          damage.amount != 0 || before + i < actor.DamageRemainder || !damage.onHit.empty() ||
                          !shot->Definition->CreateOnEndType.empty();
        if (!keep) {
            m_owner.GetEntitySimulator().RemoveEntity(*shot, true);
            actor.AbortAction = true;
            continue;
        }

        fpVector2 heading = Normalized(shot->Velocity);
        if (weapon->Spread > 0.0f) {
            // With 4 projectiles and a Spread of 0.4 the even fan turns by -0.2, -0.1, 0 and 0.1
            // radians. The random variant draws each turn from the full range on both sides.
            const float n = float(count);
            // As tuned: the fan leans to one side of the aim.
            const float turn = weapon->EvenSpread
                                   ? float(i) * (weapon->Spread / n) - n * (weapon->Spread / n) / 2.0f
                                   : random.RangeFloat(-weapon->Spread, weapon->Spread);
            heading = Rotated(heading, turn);
            shot->Launch(heading);
        }
        // The real trace length is saved before the long trace replaces it. PredictHits puts it
        // back from the shot record, so both must stay paired.
        const float traceDistance = shot->TraceLength;
        shot->TraceFlag = Projectile::kTraced;
        shot->TraceLength = kPreTraceDistance;
        m_owner.GetProjectileSimulator().PrepareLaunch(*shot, &body);
        if (GetDebugFlags().drawFire)
            DebugDrawTrajectory(*shot, DrawFireColour(before + i), kDrawFireSeconds);

        // Finds the time of the first hit on an object whose collision type the shot can damage.
        // Hits on other objects, or on ids no longer registered, do not count.
        float firstDamage = kNoDamageTime;
        for (const ProjectileEvent& event : shot->Events) {
            const GameObject* object = m_world.Registry.FindGameObject(event.EntityId);
            if (event.Kind == ProjectileEvent::kHit && object &&
                (object->Definition->collisionType & shot->DamageMask) != 0) {
                firstDamage = shot->RecordedPath[size_t(event.PointIndex)].Time;
                break;
            }
        }
        m_shots.push_back({firstDamage, shot, heading, traceDistance});
    }
    // Prediction runs in order of impact, so earlier hits are considered first for the remainder
    // points. The stable sort keeps firing order where times are equal.
    std::stable_sort(m_shots.begin(), m_shots.end(), [](const ShotRecord& a, const ShotRecord& b) {
        return a.firstDamageTime < b.firstDamageTime;
    });

    // Must come before the slow motion request, which sums the predicted hits stored here.
    PredictHits(actor, sequence, newSequence, focusTargetId, weapon->DisableBulletTime);
    RequestKillSlowMotion(sequence, weapon->DisableBulletTime);

    if (!burst)
        actor.RaiseAnimationTrigger("fire");
    // Without a remaining shot there is no sound, flash, shake or recoil, though the fire
    // animation has already been triggered.
    if (m_shots.empty())
        return;
    if (!weapon->ShootSound.empty())
        m_world.PlaySoundAt(weapon->ShootSound, muzzle, 1.0f, 1.0f);
    if (!weapon->MuzzleFlash.empty())
        if (Effect* flash =
                m_owner.GetEntitySimulator().SpawnEffect(weapon->MuzzleFlash.view(), muzzle, 0.0f, true)) {
            flash->Body.SetPosition(muzzle);
            // atan2 returns negative angles for the lower half of its range, so they are shifted
            // into 0 to two pi: -pi/2 becomes 3 pi/2.
            float angle = std::fmod(std::atan2(direction.y, direction.x), kTwoPi);
            flash->Body.SetAngle(angle < 0.0f ? angle + kTwoPi : angle);
        }
    const vek::CameraShake& shake = weapon->CameraShake;
    if (shake.distance != 0.0f && shake.time != 0.0f) {
        World::CameraShake& current = m_world.CameraState.Shake;
        // A shake that lasts at least as long keeps its timing and can only grow stronger; a
        // shorter one is replaced whole.
        if (current.Duration >= shake.time)
            current.Amplitude = std::max(current.Amplitude, shake.distance);
        else
            current = {shake.time, shake.time, shake.distance, shake.interpolation};
    }
    const vek::CameraShake& recoil = weapon->CameraRecoil;
    if (recoil.distance != 0.0f && recoil.time != 0.0f) {
        const fpVector2 kick = direction * recoil.distance;
        World::CameraRecoil& current = m_world.CameraState.Recoil;
        // Recoil is replaced only by a longer one. Unlike the shake, strengths are not merged,
        // since the kick has a direction.
        if (!(kick == fpVector2()) && current.Duration < recoil.time)
            current = {recoil.time, recoil.time, kick, recoil.interpolation};
    }
}

// Walks the traced events of each shot to predict damage, award remainder points and pick the
// camera focus, then resets the shot to fly live. It relies on m_shots being sorted by impact
// time.
void AimSimulator::PredictHits(Actor& actor, SequenceProjectile& sequence, bool newSequence,
                               uint32_t focusTargetId, bool disableBulletTime)
{
    GameObjectSimulator& objects = m_owner.GetGameObjectSimulator();
    for (const ShotRecord& record : m_shots) {
        Projectile& shot = *record.projectile;
        const ProjectileDefinition& definition = *shot.Definition;
        bool focusFound = false;
        // One result serves all hits of a shot, so its remainder flags persist between events.
        // Comparing them before and after each prediction awards the point once per shot.
        HitResult result;
        for (const ProjectileEvent& event : shot.Events) {
            if (event.Kind == ProjectileEvent::kPassThrough && !disableBulletTime)
                sequence.SlowMotion = kSlowMotionKill;
            GameObject* object = m_world.Registry.FindGameObject(event.EntityId);
            if (event.Kind != ProjectileEvent::kHit || !object)
                continue;
            const Projectile::PathPoint& point = shot.RecordedPath[size_t(event.PointIndex)];
            // Shots whose definition has a damage radius get no direct-hit prediction here, but
            // their hits can still draw the camera below.
            if (definition.Damage.damageRadius <= 0.0f &&
                (object->Definition->collisionType & shot.DamageMask) != 0) {
                HitSource source;
                source.AttackerId = actor.Id;
                source.PartName = definition.IgnoreBodypart ? std::string() : event.PartName.str();
                source.HitPoint = point.Position;
                const fpVector2 unit = Normalized(event.Velocity);
                source.Impulse =
                    event.Velocity * definition.HitForceVelocityFactor + unit * definition.HitForceConstant;
                source.ImpulsePerDamage = unit * definition.HitForceDamageFactor;
                const bool remainderBefore = result.RemainderTaken;
                const bool critBefore = result.CriticalRemainderTaken;
                if (objects.PredictHitDamage(object->Id, shot.Damage, source, int32_t(shot.ShotRandom),
                                             result)) {
                    // Stored on the target with time and shot id; RequestKillSlowMotion adds these
                    // amounts up.
                    if (!result.Ineffective)
                        object->PredictedHits.push_back({point.Time, shot.Id, result.Damage});
                    // The point is added to the shot itself, so it stays on the projectile when it
                    // flies live, and the actor's counter records that it was given.
                    if (result.RemainderTaken && !remainderBefore) {
                        ++shot.Damage.amount;
                        ++actor.DamageRemainderGiven;
                    }
                    if (result.CriticalRemainderTaken && !critBefore) {
                        ++shot.Damage.critAmount;
                        ++actor.CritRemainderGiven;
                    }
                }
            }
            const int32_t priority = object->Definition->focusCameraOnHitPriority;
            // The priority is kept in the sequence, so a later object must be strictly more
            // important to take the focus; on a tie the earlier one stays.
            if (priority >= 1 && priority > sequence.FocusPriority) {
                sequence.FocusPriority = priority;
                sequence.FocusTargetId = object->Id;
                sequence.FocusRect = CollisionBoxOf(*object);
                focusFound = true;
            }
        }

        if (!focusFound && !sequence.FocusPointSet) {
            fpVector2 focus = shot.Body.GetPosition();
            // The fallback focus is the first end or bounce, then the last recorded point, then
            // the shot's own position. FocusPointSet lets this happen once per sequence.
            const auto end =
                std::find_if(shot.Events.begin(), shot.Events.end(), [](const ProjectileEvent& e) {
                    return e.Kind == ProjectileEvent::kEnd || e.Kind == ProjectileEvent::kBounce;
                });
            if (end != shot.Events.end())
                focus = shot.RecordedPath[size_t(end->PointIndex)].Position;
            else if (!shot.RecordedPath.empty())
                focus = shot.RecordedPath.back().Position;
            sequence.FocusRect = {focus.x - kFocusHalfSize, focus.y - kFocusHalfSize, 2.0f * kFocusHalfSize,
                                  2.0f * kFocusHalfSize};
            sequence.FocusPointSet = true;
        }

        // Follow target, bounds and camera rectangle belong to the volley that opened the
        // sequence. Later volleys leave them alone.
        if (newSequence) {
            if (definition.CameraFollow || GetDebugFlags().followCam) {
                sequence.FollowedProjectileId = shot.Id;
            } else if (sequence.FocusTargetId == 0) {
                if (const GameObject* target = m_world.Registry.FindGameObject(focusTargetId)) {
                    sequence.FocusTargetId = target->Id;
                    sequence.FocusRect = CollisionBoxOf(*target);
                }
            }
            for (const Projectile::PathPoint& point : shot.RecordedPath)
                Grow(sequence.Bounds, point.Position);
            sequence.CameraRect = m_world.ViewRect;
        }

        // Turns the traced shot into a live one. The stored direction includes the spread turn, so
        // the flight starts on the traced heading. Path and events are cleared last because the
        // focus and bounds above still read them.
        shot.TraceFlag = Projectile::kLive;
        shot.Launch(record.direction);
        shot.TraceLength = record.traceDistance;
        shot.RecordedPath.clear();
        shot.Events.clear();
        shot.HitIds.clear();
        shot.TravelTime = 0.0f;
        shot.TravelDistance = 0.0f;
    }
}

void AimSimulator::RequestKillSlowMotion(SequenceProjectile& sequence, bool disableBulletTime)
{
    if (disableBulletTime)
        return;
    // Predicted damage is summed per living actor: hits of 3 and 2 against 5 hit points count as a
    // kill, while 4 in total would not.
    m_world.Registry.Actors.ForEach([&](Actor& target) {
        if (target.HitPoints <= 0 || target.PredictedHits.empty())
            return;
        int32_t sum = 0;
        for (const GameObject::PredictedHit& hit : target.PredictedHits)
            sum += hit.Damage;
        if (sum < target.HitPoints)
            return;
        const bool player = target.Faction.view() == std::string_view(m_world.PlayerFaction);
        // A crew member's death outweighs any other.
        sequence.SlowMotion = std::max(sequence.SlowMotion, player ? kSlowMotionPlayerKill : kSlowMotionKill);
    });
}

} // namespace vek
