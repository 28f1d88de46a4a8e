// Aiming: resolving angles into facing and aim, the aim preview and its trace, the muzzle clearance and
// the linger of the hit and shot sequences.
#include "game/battle/actors/AimSimulator.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/Angle.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/debug/DebugOption.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/physics/ProjectileSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/script/sequences/SequenceHurt.h"
#include "game/script/sequences/SequenceProjectile.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Projectile.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

constexpr uint32_t kMuzzleTileMask = 0x2000000;
constexpr uint32_t kMuzzleBodyMask = 4;
constexpr float kQuarter = kPi / 2.0f;
constexpr float kThreeQuarters = 3.0f * kPi / 2.0f;
constexpr int32_t kAimLoopPoints = 32;
constexpr float kAimLoopSeconds = 0.0f; // one frame

// fmod keeps the sign of its input, so negative results are lifted by a full turn: -pi/2 becomes 3
// pi/2.
float Wrapped(float angle)
{
    const float wrapped = std::fmod(angle, kTwoPi);
    return wrapped < 0.0f ? wrapped + kTwoPi : wrapped;
}

bool SimpleAim(const Actor& actor)
{
    return !actor.ActorDef->simpleAimRotateBone.empty();
}

// Raised or replaced by the actor's, then by its action's property.
void ApplySightLine(Projectile& shot, const PropertyMap& properties)
{
    // Length and colour merge differently: the longest length wins, while a colour that is present
    // overwrites the earlier one.
    shot.SightLineLength =
        std::max(shot.SightLineLength, properties.GetFloat("Projectile.SightLineLength", 0.0f));
    if (const Variant* colour = properties.Find("Projectile.SightLineColor"))
        shot.SightLineColor = colour->AsColor4();
}

// Can only remove kinds from the mask. A missing or empty property leaves it as it was.
void ClearKinds(uint32_t& mask, const PropertyMap& properties, const char* name)
{
    const std::string names = properties.GetString(name, std::string());
    if (!names.empty())
        mask &= ~ParseObjectKindMask(names.c_str(), names.size());
}

} // namespace

AimSimulator::DebugFlags& AimSimulator::GetDebugFlags()
{
    // One static set of flags is shared by all simulators, so switching one on affects each of
    // them.
    static DebugFlags flags;
    return flags;
}

AimSimulator::AimSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    DebugOption(DebugOption::kToggle, "aimPath", "game debug");
    DebugOption(DebugOption::kToggle, "followCam", "game debug");
    DebugOption(DebugOption::kToggle, "drawFire", "game debug");
}

float AimSimulator::GetAimAngle(const Actor& actor) const
{
    return Actor::GetNormalizedAimAngle(actor);
}

// Splits a world angle into a facing and an angle relative to it. On the right, 7 pi/4 becomes
// -pi/4; on the left the angle is mirrored, so 3 pi/4 becomes pi/4. Exactly pi/2 and 3 pi/2 count
// as left. Actors with simple aim keep the full angle from 0 to two pi, and their facing is
// untouched.
void AimSimulator::ResolveAimAngle(const Actor& actor, fpVector2& facing, float& relative, float angle) const
{
    const float x = Wrapped(angle);
    if (SimpleAim(actor)) {
        relative = x;
        return;
    }
    if (x > kThreeQuarters) {
        facing = {1.0f, 0.0f};
        relative = x - kTwoPi;
    } else if (x < kQuarter) {
        facing = {1.0f, 0.0f};
        relative = x;
    } else {
        facing = {-1.0f, 0.0f};
        relative = kPi - x;
    }
}

// Turns the actor towards its target point at once. The returned value, also stored as AimSway, is
// the old goal minus the new one, so the old goal has to be read before it is overwritten.
float AimSimulator::UpdateFacingFromAim(Actor& actor)
{
    const float angle = actor.AimCurve.AngleTowards(actor.Body.GetPosition(), actor.AimTargetPoint);
    fpVector2 facing = actor.Facing;
    float relative = 0.0f;
    ResolveAimAngle(actor, facing, relative, angle);
    const float oldGoal = actor.AimGoal;
    actor.AimSway = oldGoal - relative;
    actor.Facing = facing;
    actor.AimGoal = relative;
    return oldGoal - relative;
}

// Sets the goal and the target angle to the same relative value and marks the aim as turning. The
// facing changes immediately.
void AimSimulator::AimAt(Actor& actor, float angle)
{
    ResolveAimAngle(actor, actor.Facing, actor.AimGoal, angle);
    actor.AimTargetAngle = actor.AimGoal;
    actor.TurningAim = true;
}

Projectile* AimSimulator::FindAimPreview(const Actor& actor) const
{
    if (actor.AimPreviewId == 0)
        return nullptr;
    if (Projectile* found = m_world.Registry.Projectiles.Find(actor.AimPreviewId))
        return found;
    // A preview spawned a moment ago may still be waiting outside the registry. Looking there too
    // prevents a second one from being created. The type is checked before the cast.
    Entity* pending = m_world.FindPendingEntity(actor.AimPreviewId);
    return pending && pending->Type == EntityType::Projectile ? static_cast<Projectile*>(pending) : nullptr;
}

Projectile* AimSimulator::GetOrCreateAimPreview(Actor& actor)
{
    if (Projectile* found = FindAimPreview(actor))
        return found;
    Projectile* preview =
        CreateProjectile(actor, actor.Body.GetPosition(), Actor::GetNormalizedAimAngle(actor), false);
    if (!preview)
        return nullptr;
    // Marked as traced, so the preview does not count as a live projectile and cannot hold up the
    // shot sequence in UpdateSequences.
    preview->TraceFlag = Projectile::kTraced;
    actor.AimPreviewId = preview->Id;
    TracePreview(actor, *preview);
    return preview;
}

void AimSimulator::UpdateAimPreview(Actor& actor)
{
    if (Projectile* preview = GetOrCreateAimPreview(actor))
        TracePreview(actor, *preview);
}

void AimSimulator::TracePreview(Actor& actor, Projectile& preview)
{
    const float angle = Actor::GetNormalizedAimAngle(actor);
    if (GetDebugFlags().aimPath)
        if (DebugDraw* debug = GetWorldDebugDraw())
            for (int32_t i = 0; i < kAimLoopPoints; ++i) {
                // The debug loop draws the closed curve the muzzle follows around the actor as 32
                // straight segments of a full turn.
                const float a = float(i) * kTwoPi / kAimLoopPoints,
                            b = float(i + 1) * kTwoPi / kAimLoopPoints;
                const fpVector2 p = actor.AimCurve.GetMuzzlePosition(actor.Body.GetPosition(), a);
                const fpVector2 q = actor.AimCurve.GetMuzzlePosition(actor.Body.GetPosition(), b);
                debug->AddLine(p.x, p.y, q.x, q.y, ColorRed(), kAimLoopSeconds);
            }
    // Position and direction must be set before PrepareLaunch, which works from them. The body
    // position goes along because the muzzle lies away from it.
    preview.Body.SetPosition(actor.AimCurve.GetMuzzlePosition(actor.Body.GetPosition(), angle));
    preview.Launch({std::cos(angle), std::sin(angle)});
    const fpVector2 from = actor.Body.GetPosition();
    m_owner.GetProjectileSimulator().PrepareLaunch(preview, &from);
}

void AimSimulator::RemoveAimPreview(Actor& actor)
{
    if (Projectile* preview = FindAimPreview(actor))
        m_owner.GetEntitySimulator().RemoveEntity(*preview, true);
    // The id is cleared even if no preview was found, so a stale id is not looked up again.
    actor.AimPreviewId = 0;
}

// Prefers the position of the second event when there are at least two, otherwise the end of the
// path. On false the point is left unchanged.
bool AimSimulator::GetPreviewEndPoint(const Actor& actor, fpVector2& point) const
{
    const Projectile* preview = FindAimPreview(actor);
    if (!preview || preview->RecordedPath.empty())
        return false;
    if (preview->Events.size() >= 2)
        point = preview->RecordedPath[size_t(preview->Events[1].PointIndex)].Position;
    else
        point = preview->RecordedPath.back().Position;
    return true;
}

Projectile* AimSimulator::SimulateShot(Actor& actor, fpVector2 position, float angle)
{
    return CreateProjectile(actor, position, angle, true);
}

// Shared by previews, simulated shots and real volleys, so they get the same muzzle, sight line,
// masks and ignored objects. Returns null without a weapon definition or when no projectile could
// be made. With traceOnly the projectile comes from ResetPreviewProjectile instead of being
// spawned.
Projectile* AimSimulator::CreateProjectile(Actor& actor, fpVector2 position, float angle, bool traceOnly)
{
    const WeaponDefinition* weapon = m_owner.GetActorSimulator().GetWeaponDefinition(actor);
    if (!weapon)
        return nullptr;
    const fpVector2 muzzle = actor.AimCurve.GetMuzzlePosition(position, angle);
    const fpVector2 direction(std::cos(angle), std::sin(angle));
    EntitySimulator& entities = m_owner.GetEntitySimulator();
    Projectile* shot = traceOnly
                           ? entities.ResetPreviewProjectile(weapon->Projectile.view(), muzzle, direction)
                           : entities.SpawnProjectile(weapon->Projectile.view(), muzzle, direction, true);
    if (!shot)
        return nullptr;
    shot->Faction = actor.Faction;
    shot->ShooterId = actor.Id;
    const ActorDefinition& definition = *actor.ActorDef;
    // The actor's properties go first, so that the current action can override the colour and
    // extend the length.
    ApplySightLine(*shot, definition.properties);
    if (actor.CurrentAction) {
        const PropertyMap& action = actor.CurrentAction->Definition->properties;
        ApplySightLine(*shot, action);
        ClearKinds(shot->BounceMask, action, "ObjectBounceMaskRemove");
        ClearKinds(shot->StopMask, action, "ObjectStopMaskRemove");
    }
    shot->ShowExplosionRadius =
        definition.properties.GetBool("Projectile.ShowExplosionRadius", shot->ShowExplosionRadius);
    // Ids of entities near the body box go on the shot's ignore list. m_nearby is a scratch buffer
    // and is cleared first, or ids from an earlier shot would carry over.
    if (definition.canIgnoreNearbyCover) {
        const fpRect box = actor.Body.GetBounds();
        m_nearby.clear();
        m_owner.GetActorSimulator().CollectEntitiesNearBox(box.x, box.y, box.width, box.height, m_nearby);
        for (const uint32_t id : m_nearby)
            shot->IgnoredIds.push_back(int32_t(id));
    }
    return shot;
}

// Checks the stretch from aim pivot to muzzle, first against the tile maps and then against
// physics bodies, and is true only if neither blocks it.
bool AimSimulator::IsMuzzleClearAt(const Actor& actor, fpVector2 position, float angle) const
{
    const fpVector2 pivot = actor.AimCurve.GetPivot(position);
    const fpVector2 muzzle = actor.AimCurve.GetMuzzlePosition(position, angle);
    bool blocked = false;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        TraceResult result;
        // A trace without length meets nothing, so a muzzle at the pivot asks for the pivot's own cell.
        blocked = blocked ||
                  (muzzle == pivot ? map.TestRect({pivot.x, pivot.y, 0.01f, 0.01f}, kMuzzleTileMask, true)
                                   : map.TraceSegment(pivot, muzzle - pivot, kMuzzleTileMask, result, 1.0f));
    });
    if (blocked)
        return false;
    // The cell test above has already answered for a muzzle at the pivot, and a body trace would
    // have no length.
    if (muzzle == pivot)
        return true;
    TraceHit hit;
    return !m_world.Physics.TraceFirst(pivot, muzzle, kMuzzleBodyMask, hit);
}

bool AimSimulator::IsAimClear(const Actor& actor) const
{
    return IsMuzzleClearAt(actor, actor.Body.GetPosition(), Actor::GetNormalizedAimAngle(actor));
}

void AimSimulator::DebugDrawTrajectory(const Projectile& projectile, uint32_t colour, float duration) const
{
    DebugDraw* debug = GetWorldDebugDraw();
    if (!debug)
        return;
    const auto& path = projectile.RecordedPath;
    // Starts at the second point, so a path with fewer than two points draws nothing.
    for (size_t i = 1; i < path.size(); ++i)
        debug->AddLine(path[i - 1].Position.x, path[i - 1].Position.y, path[i].Position.x, path[i].Position.y,
                       colour, duration);
}

void AimSimulator::UpdateSequences(float dt)
{
    // Only the first unfinished hurt sequence counts down per call; the break leaves later ones
    // waiting their turn.
    for (const SequencePtr& sequence : m_world.Sequences) {
        if (!sequence || sequence->Done || sequence->GetTypeName() != "hurt")
            continue;
        auto& hurt = static_cast<SequenceHurt&>(*sequence);
        hurt.Timer -= dt;
        if (hurt.Timer <= 0.0f || hurt.Skip)
            hurt.Done = true;
        break;
    }

    Sequence* head = m_world.FirstUnfinishedSequence();
    if (!head || head->GetTypeName() != "projectile")
        return;
    auto& shot = static_cast<SequenceProjectile&>(*head);
    // Idle means that no projectile is both live and not yet being removed. Traced previews do not
    // count.
    bool idle = true;
    m_world.Registry.Projectiles.ForEach([&idle](const Projectile& projectile) {
        idle = idle && (projectile.TraceFlag != Projectile::kLive || projectile.RemovalState != 0);
    });
    const Actor* shooter = m_world.Registry.FindActor(shot.ShooterId);
    // A shooter still performing its shooting action holds the sequence open between volleys, even
    // while nothing is in the air.
    const bool performing = shooter && shooter->Shooting && shooter->CurrentAction &&
                            shooter->ActionState == Actor::kActionPerforming;
    if (!idle || performing)
        return;
    // The linger runs only once the shots are gone and the shooter has finished, so the camera
    // rests for that time after the last impact. Zero linger ends the sequence in the same call.
    shot.LingerTime -= dt;
    if (shot.LingerTime <= 0.0f)
        shot.Done = true;
}

} // namespace vek
