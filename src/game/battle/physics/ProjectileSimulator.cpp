// The flight of the battle's shots: the frame update, the launch preparation that traces a whole flight and
// the step with its hits, bounces and ends.
#include "game/battle/physics/ProjectileSimulator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/ProjectileIntegrator.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace vek {
namespace {

// One step handles at most five contacts; time left after the fifth is dropped, which bounds the
// work in a tight corner.
constexpr int32_t kMaxSegmentTests = 5;
constexpr float kLimitSlack = 0.01f;
constexpr float kHitClearance = 1.5f;
constexpr float kMuzzleClearance = 0.025f;
constexpr float kSpinFactor = 0.067f;
constexpr float kMinFaceSpeedSquared = 0.01f;
constexpr int32_t kHatSelectionBit = 4;

float ReadGravity()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings ? settings->GetFloat("Game.Gravity") : 0.0f;
}

bool IsHat(const SegmentHit& hit)
{
    return hit.attachment && (hit.attachment->selectionMask & kHatSelectionBit) != 0;
}

ProjectileEvent EventOf(int32_t kind, const Projectile& projectile, const SegmentHit& hit)
{
    ProjectileEvent event;
    event.Kind = kind;
    event.Velocity = projectile.Velocity;
    event.Normal = hit.normal;
    event.EntityId = hit.entityId;
    event.PartName = hit.partName;
    event.SurfaceInfo = hit.surfaceInfo;
    event.TileMapId = hit.tileMapId;
    return event;
}

} // namespace

ProjectileSimulator::DebugFlags& ProjectileSimulator::GetDebugFlags()
{
    static DebugFlags flags;
    return flags;
}

ProjectileSimulator::ProjectileSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world), m_gravity(0.0f, ReadGravity())
{
    DebugOption(DebugOption::kToggle, "splash", "game debug");
}

ProjectileSimulator::~ProjectileSimulator() = default;

void ProjectileSimulator::Update(const UpdateInfo& frame)
{
    const float dt = frame.dt;
    m_order.clear();
    m_world.Registry.Projectiles.ForEach([this](Projectile& projectile) { m_order.push_back(&projectile); });
    // The strongest shots land first; the id keeps equal ones in one order on every run.
    std::sort(m_order.begin(), m_order.end(), [](const Projectile* a, const Projectile* b) {
        const int32_t left = a->Damage.amount + a->Damage.critAmount;
        const int32_t right = b->Damage.amount + b->Damage.critAmount;
        return left != right ? left > right : a->Id < b->Id;
    });
    for (Projectile* projectile : m_order) {
        if (!(dt > 0.0f) || projectile->TraceFlag != Projectile::kLive || projectile->RemovalState != 0)
            continue;
        // Effects start on the first live update, so a flight that is just traced spawns none
        // here.
        if (!projectile->EffectsAttached) {
            for (const const_string_ref name : projectile->Definition->Effects)
                if (Effect* effect = m_owner.GetEntitySimulator().SpawnEffect(
                        name.view(), projectile->Body.GetPosition(), projectile->Body.GetAngle(), true))
                    m_owner.GetEffectSimulator().AttachEffect(*effect, *projectile);
            projectile->EffectsAttached = true;
        }
        fpVector2 position = projectile->Body.GetPosition();
        Step(*projectile, position, dt);
        projectile->Body.SetPosition(position);
        UpdatePendingHats(*projectile);
        if (projectile->Definition->FaceDirection) {
            if (projectile->Velocity.LengthSquared() > kMinFaceSpeedSquared)
                projectile->Body.SetAngle(std::atan2(projectile->Velocity.y, projectile->Velocity.x));
        } else {
            projectile->Body.SetAngle(projectile->Body.GetAngle() +
                                      dt * projectile->Body.GetAngularVelocity());
        }
        // A backstop for a shot that no other limit ended. Without the RemovalState test, a shot
        // ended by this very step could get a second end event.
        if (projectile->RemovalState == 0 && projectile->TravelTime >= kMaxFlightTime) {
            ReportEndless(*projectile, "flew");
            EndOnLimit(*projectile, position);
        }
    }
}

// Resets the flight and repeats Step at a fixed length until the shot is finished, recording path
// and events. The result is false only when tracing stopped without an end event and Life is spent
// as well, for example with MaxTraceTime and Life both 2 s; the end is then added here.
bool ProjectileSimulator::PrepareLaunch(Projectile& projectile, const fpVector2* shooterPosition)
{
    // From the body itself: the tile maps, bodies and hit boxes the trace meets all lie in body space, while
    // the tile map's draw offset leads into the renderer's.
    fpVector2 start = projectile.Body.GetPosition();
    projectile.RecordedPath.clear();
    projectile.Events.clear();
    projectile.PendingHats.clear();
    projectile.HitIds.clear();
    projectile.TravelTime = 0.0f;
    projectile.TravelDistance = 0.0f;
    projectile.Bounces = 0;
    // Bodies may have moved since the last trace, so its list must not carry over.
    m_cache.mask = 0;
    m_cache.rect = {};
    m_cache.bodies.clear();

    // Must come before the first point: the path then starts from the corrected muzzle, and Step,
    // finding a path, doesn't repeat the check.
    CheckMuzzle(projectile, start, shooterPosition);
    AddTrajectoryPoint(projectile, start);
    fpVector2 position = start;
    int32_t steps = 0;
    while (!IsFinished(projectile)) {
        if (steps++ == kMaxTraceSteps) {
            ReportEndless(projectile, "was traced");
            EndOnLimit(projectile, position);
            break;
        }
        Step(projectile, position, kTraceStep);
        AddTrajectoryPoint(projectile, position);
    }
    const ProjectileDefinition& definition = *projectile.Definition;
    const bool ended = !projectile.Events.empty() && projectile.Events.back().Kind == ProjectileEvent::kEnd;
    if (!ended && definition.Life != 0.0f && projectile.TravelTime > definition.Life - kLimitSlack) {
        EndOnLimit(projectile, position);
        return false;
    }
    return true;
}

// The time and length limits bind traced shots alone; a live one is finished by its removal. The
// slack of 0.01 accepts a sum that rounding left just short of a limit, which would otherwise cost
// further tiny steps.
bool ProjectileSimulator::IsFinished(const Projectile& projectile) const
{
    if (projectile.RemovalState != 0)
        return true;
    if (projectile.TraceFlag == Projectile::kLive)
        return false;
    if (!projectile.Events.empty() && projectile.Events.back().Kind == ProjectileEvent::kEnd)
        return true;
    const ProjectileDefinition& definition = *projectile.Definition;
    if (definition.MaxTraceTime != 0.0f && projectile.TravelTime >= definition.MaxTraceTime - kLimitSlack)
        return true;
    return projectile.TravelDistance >= projectile.TraceLength - kLimitSlack;
}

// Sweeps from the aim pivot to the muzzle, so that a shot doesn't start beyond a wall the muzzle
// reaches through. With the pivot at x 0, the muzzle at 10 and a wall at 6, remaining is 0.4 and
// the start becomes 5.975.
void ProjectileSimulator::CheckMuzzle(Projectile& projectile, fpVector2& start,
                                      const fpVector2* shooterPosition)
{
    const Actor* shooter = m_world.Registry.FindActor(projectile.ShooterId);
    if (!shooter)
        return;
    const fpVector2 base = shooterPosition ? *shooterPosition : shooter->Body.GetPosition();
    const fpVector2 pivot = shooter->AimCurve.GetPivot(base);
    const fpVector2 v = start - pivot;
    SegmentHit hit;
    if (TestSegment(projectile, pivot, v, projectile.DamageMask | projectile.BounceMask | projectile.StopMask,
                    hit))
        start = pivot + v * (1.0f - hit.remaining) - Normalized(v) * kMuzzleClearance;
}

// Moves the shot by dt in up to five segments, each ending at a contact or using up the time.
// position is the caller's copy; the body itself is set by Update or EndFlight.
void ProjectileSimulator::Step(Projectile& projectile, fpVector2& position, float dt)
{
    const ProjectileDefinition& definition = *projectile.Definition;
    const bool traced = projectile.TraceFlag != Projectile::kLive;
    // No events yet means the flight starts now. A path without events comes from PrepareLaunch,
    // which has checked the muzzle already.
    if (projectile.Events.empty()) {
        if (projectile.RecordedPath.empty())
            CheckMuzzle(projectile, position, nullptr);
        ProjectileEvent launch;
        launch.Kind = ProjectileEvent::kLaunch;
        launch.Velocity = projectile.Velocity;
        AddEvent(projectile, launch, position);
    }
    const bool integrate = definition.GravityFactor != 0.0f || definition.AirResistance != 0.0f;
    // Shortened so that TravelTime stops at Life: at 0.98 of 1 s, a step of 0.05 becomes 0.02. The
    // end itself follows at the start of a later pass.
    if (definition.Life != 0.0f)
        dt = std::min(dt, std::max(0.0f, definition.Life - projectile.TravelTime));
    if (traced && definition.MaxTraceTime != 0.0f)
        dt = std::min(dt, std::max(0.0f, definition.MaxTraceTime - projectile.TravelTime));
    // TestSegment tries hats only with this bit set, so it is added whatever the shot's own masks
    // hold.
    const uint32_t mask =
        projectile.DamageMask | projectile.BounceMask | projectile.StopMask | kObjectKindHat;
    const ProjectileIntegrator integrator(definition, m_gravity);

    for (int32_t test = 0; test < kMaxSegmentTests; ++test) {
        if (IsFinished(projectile))
            return;
        // Tested on each pass, so a bounce that slows the shot below CutOffSpeed can end it within
        // the same step.
        if ((!definition.Static && definition.CutOffSpeed != 0.0f &&
             projectile.Velocity.Length() < definition.CutOffSpeed) ||
            projectile.TravelDistance >= kMaxTravel ||
            (definition.Life != 0.0f && projectile.TravelTime > definition.Life - kLimitSlack)) {
            EndOnLimit(projectile, position);
            return;
        }
        if (definition.Static) {
            projectile.TravelTime += dt;
            return;
        }
        fpVector2 displacement = projectile.Velocity * dt;
        fpVector2 velocity = projectile.Velocity;
        if (integrate) {
            const auto next = integrator.Step({position, projectile.Velocity}, dt);
            displacement = next.position - position;
            velocity = next.velocity;
        }
        const float limit = (traced ? projectile.TraceLength : kMaxTravel) - projectile.TravelDistance;
        const float length = displacement.Length();
        if (length > limit) {
            // With 30 units left and 40 to go, displacement and dt both shrink to 0.75 of their
            // size, so time and distance stay in step.
            const float scale = std::max(limit, 0.0f) / length;
            displacement = displacement * scale;
            dt *= scale;
        }
        SegmentHit hit;
        if (!TestSegment(projectile, position, displacement, mask, hit)) {
            position += displacement;
            projectile.TravelDistance += displacement.Length();
            projectile.Velocity = velocity;
            projectile.TravelTime += dt;
            return;
        }
        // A contact with remaining 0.6 in a step of 0.05 s uses 0.02 s; the other 0.03 s goes to
        // the next pass.
        const float used = dt * (1.0f - hit.remaining);
        projectile.TravelTime += used;
        // A hat is flown through, so the shot stays on its line. Elsewhere it is set 1.5 units off
        // the surface, or the next segment would start at the surface just met.
        const fpVector2 moved = IsHat(hit) ? position + displacement * (1.0f - hit.remaining)
                                           : hit.point + hit.normal * kHitClearance;
        projectile.TravelDistance += (moved - position).Length();
        position = moved;
        // velocity holds the state after the whole dt, too late for this contact, so it is
        // integrated again over the used part.
        if (integrate)
            projectile.Velocity = integrator.Step({position, projectile.Velocity}, used).velocity;
        if (IsHat(hit)) {
            // The index is that of the event AddEvent appends next, so the push must come first.
            projectile.PendingHats.push_back({hit.entityId, int32_t(projectile.Events.size())});
            AddEvent(projectile, EventOf(ProjectileEvent::kPassThrough, projectile, hit), position);
        } else if (!ActOnHit(projectile, hit, position, used)) {
            return;
        }
        dt *= hit.remaining;
    }
}

// Decides between damage, bounce and end, and returns false once the flight is over. On true, Step
// flies on with the rest of its time.
bool ProjectileSimulator::ActOnHit(Projectile& projectile, const SegmentHit& hit, fpVector2 position,
                                   float used)
{
    const ProjectileDefinition& definition = *projectile.Definition;
    const std::string_view part = hit.partName.view();
    // A part whose name starts with Shield turns the shot back without damage, whatever the masks
    // say, yet it still counts against MaxBounces.
    const bool shield = part.substr(0, 6) == "Shield";
    const Actor* actor = hit.entityId != 0 ? m_world.Registry.FindActor(hit.entityId) : nullptr;
    const bool immune = actor && actor->ImmuneToTargeting;
    const bool bounce = shield || hit.entityId == 0 || (hit.kinds & projectile.BounceMask) != 0;
    const bool damage = !shield && !immune && (hit.kinds & projectile.DamageMask) != 0;
    bool stop = false;
    // StopMask ends the flight outright; a bounce ends it when none are left: with MaxBounces 2
    // the third bouncing contact stops the shot. A tile contact that used no time also ends it,
    // since the shot would be stuck there.
    if (!shield && !immune && (hit.kinds & projectile.StopMask) != 0)
        stop = true;
    else if (bounce)
        stop = projectile.Bounces >= definition.MaxBounces ||
               projectile.TravelDistance >= definition.Distance || (used <= 0.0f && hit.entityId == 0);

    if (damage) {
        ApplyDamageHit(projectile, EventOf(ProjectileEvent::kHit, projectile, hit), position, stop);
        if (stop) {
            EndFlight(projectile, EventOf(ProjectileEvent::kEnd, projectile, hit), position);
            return false;
        }
    } else if (stop) {
        const ProjectileEvent end = EventOf(ProjectileEvent::kEnd, projectile, hit);
        if (projectile.TraceFlag == Projectile::kLive)
            SpawnImpactEffect(projectile, end, position);
        EndFlight(projectile, end, position);
        return false;
    }
    if (bounce) {
        // Before Velocity changes, so that the event and its path point hold the velocity of
        // arrival.
        RecordBounce(projectile, EventOf(ProjectileEvent::kBounce, projectile, hit), position);
        // Mirrors the velocity about the surface: (3, -4) on normal (0, 1) gives (3, 4), and
        // Bounciness 0.5 makes it (1.5, 2). A factor above 1 could pass MaxSpeed, hence the cap.
        fpVector2 v = projectile.Velocity - hit.normal * (2.0f * Dot(projectile.Velocity, hit.normal));
        v = v * definition.Bounciness;
        if (v.Length() > definition.MaxSpeed)
            v = Normalized(v) * definition.MaxSpeed;
        projectile.Velocity = v;
        const float spin = projectile.Body.GetAngularVelocity() * definition.Bounciness;
        const float kick = (hit.normal.x * v.y - hit.normal.y * v.x) * kSpinFactor;
        // ImpulseFactor blends the spins: 0 keeps the damped spin, 1 takes the kick from the speed
        // along the surface.
        projectile.Body.SetAngularVelocity(spin + definition.ImpulseFactor * (kick - spin));
    } else if (damage) {
        // A shot that flies on through must not meet this body again; IsHittable reads the list.
        projectile.HitIds.push_back(int32_t(hit.entityId));
    }
    return true;
}

void ProjectileSimulator::AddEvent(Projectile& projectile, ProjectileEvent event, fpVector2 position)
{
    event.PointIndex = AddTrajectoryPoint(projectile, position);
    projectile.Events.push_back(event);
}

int64_t ProjectileSimulator::AddTrajectoryPoint(Projectile& projectile, fpVector2 position)
{
    projectile.RecordedPath.push_back({projectile.Velocity, projectile.TravelTime, position});
    return int64_t(projectile.RecordedPath.size()) - 1;
}

void ProjectileSimulator::EndFlight(Projectile& projectile, ProjectileEvent event, fpVector2 position)
{
    AddEvent(projectile, event, position);
    if (projectile.TraceFlag != Projectile::kLive)
        return;
    // Set before removal, since Step has moved just its caller's copy of the position.
    projectile.Body.SetPosition(position);
    m_owner.GetEntitySimulator().RemoveEntity(projectile, false);
}

void ProjectileSimulator::EndOnLimit(Projectile& projectile, fpVector2 position)
{
    ProjectileEvent end;
    end.Kind = ProjectileEvent::kEnd;
    end.Velocity = projectile.Velocity;
    EndFlight(projectile, end, position);
}

void ProjectileSimulator::RecordBounce(Projectile& projectile, const ProjectileEvent& event,
                                       fpVector2 position)
{
    constexpr float kEffectImpact = 200.0f;
    ++projectile.Bounces;
    AddEvent(projectile, event, position);
    // Only the speed into the surface counts: (300, -150) on normal (0, 1) gives 150, too little
    // for an effect.
    if (projectile.TraceFlag == Projectile::kLive &&
        std::abs(Dot(event.Normal, event.Velocity)) >= kEffectImpact)
        SpawnImpactEffect(projectile, event, position);
}

void ProjectileSimulator::ReportEndless(const Projectile& projectile, const char* what)
{
    const ProjectileDefinition* definition = projectile.Definition.get();
    // One warning per definition, or a weapon firing such shots would flood the log.
    if (std::find(m_reportedEndless.begin(), m_reportedEndless.end(), definition) != m_reportedEndless.end())
        return;
    m_reportedEndless.push_back(definition);
    LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                    "Battle: projectile '" + definition->GetName().str() + "' " + what +
                        " without ending; stopped it");
}

} // namespace vek
