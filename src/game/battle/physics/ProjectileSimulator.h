#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "game/world/entities/Projectile.h"

#include <cstdint>
#include <vector>

namespace vek {

class Actor;
class Entity;
class GameObject;
class Simulator;
class World;
struct UpdateInfo;

// Where a path segment of a shot met something.
struct SegmentHit
{
    fpVector2 point;
    fpVector2 normal;
    uint32_t entityId = 0;
    // The object's "CollisionType"; 0 for tile maps.
    uint32_t kinds = 0;
    const_string_ref partName;
    uint32_t surfaceInfo = 0;
    uint32_t tileMapId = 0;
    // 1 - t for a hit at t of the segment: larger is earlier.
    float remaining = 0.0f;
    // The struck character attachment; one of selection bit 4 is a hat the shot passes through.
    const RigidCharacter::Attachment* attachment = nullptr;
};

// A segment against one body's bounds.
struct ObjectTraceHit
{
    Entity* body = nullptr;
    fpVector2 point;
    fpVector2 normal;
    float t = 0.0f;
    float remaining = 1.0f;
};

// Flies the battle's shots: steps each live projectile, lets it ricochet off walls, doors and cover, hands
// its hits to the game-object rules, knocks hats off and splashes at its end. The same stepping traces a
// whole flight ahead of time for the aim preview, the weapon fire and the AI, recording it with no side
// effects. The projectiles live in the world's table. Main thread only; the scratch lists make nothing here
// re-entrant.
class ProjectileSimulator
{
public:
    // A trace step and the live steps each; a trace stops after this many.
    static constexpr float kTraceStep = 0.05f;
    static constexpr int32_t kMaxTraceSteps = 4000;
    // A live shot ends after this much flight.
    static constexpr float kMaxFlightTime = 200.0f;
    static constexpr float kMaxTravel = 10000.0f;

    // The switches of the debug options; nothing in the game sets them, a developer's tool may.
    struct DebugFlags
    {
        bool splash = false;
    };
    static DebugFlags& GetDebugFlags();

    ProjectileSimulator(Simulator& owner, World& world);
    ~ProjectileSimulator();
    ProjectileSimulator(const ProjectileSimulator&) = delete;
    ProjectileSimulator& operator=(const ProjectileSimulator&) = delete;

    void Update(const UpdateInfo& frame);
    // Flies the projectile to its end at once, from a fresh flight state. The caller sets the trace flag
    // first, so that nothing outside the projectile changes. False when "Life" ended it after the stepping.
    bool PrepareLaunch(Projectile& projectile, const fpVector2* shooterPosition);
    // The first impact of the actor's shot at a facing-relative aim angle.
    bool SimulateAimLine(Actor& actor, fpVector2& point, float aimAngle);
    // The bodies of actors, covers and flammables whose bounds come within the radius; not in query order.
    void QueryObjectsInRadius(fpVector2 centre, float radius, std::vector<Entity*>& out);
    // For every shot the entity simulator removes; a silent removal ends no flight.
    void OnProjectileRemoved(Projectile& projectile, bool silent);
    // For each new shot of the free-fire action.
    void ClearRicochetKillFlag() { m_ricochetKillCounted = false; }

    // One step of a flight: at most five segment tests.
    void Step(Projectile& projectile, fpVector2& position, float dt);
    bool TestSegment(const Projectile& projectile, fpVector2 start, fpVector2 displacement, uint32_t mask,
                     SegmentHit& hit);
    // Fills the scratch list with the bodies' hits along the segment, sorted by t.
    void TraceObjects(fpVector2 start, fpVector2 end, uint32_t mask, bool traced);
    const std::vector<ObjectTraceHit>& GetTraceHits() const { return m_traceHits; }
    bool IsFinished(const Projectile& projectile) const;

private:
    struct TraceCache
    {
        uint32_t mask = 0;
        fpRect rect;
        std::vector<Entity*> bodies;
    };

    void CheckMuzzle(Projectile& projectile, fpVector2& start, const fpVector2* shooterPosition);
    void AddEvent(Projectile& projectile, ProjectileEvent event, fpVector2 position);
    int64_t AddTrajectoryPoint(Projectile& projectile, fpVector2 position);
    void EndFlight(Projectile& projectile, ProjectileEvent event, fpVector2 position);
    void EndOnLimit(Projectile& projectile, fpVector2 position);
    void RecordBounce(Projectile& projectile, const ProjectileEvent& event, fpVector2 position);
    // False when the flight ended.
    bool ActOnHit(Projectile& projectile, const SegmentHit& hit, fpVector2 position, float used);
    void ApplyDamageHit(Projectile& projectile, const ProjectileEvent& event, fpVector2 position, bool stop);
    void SpawnImpactEffect(const Projectile& projectile, const ProjectileEvent& event, fpVector2 position);
    const_string_ref FindImpactMaterial(const ProjectileEvent& event) const;
    void UpdatePendingHats(Projectile& projectile);
    void ShootHatOff(Projectile& projectile, const ProjectileEvent& event, fpVector2 point);
    void ApplySplash(Projectile& projectile);
    void CountHitAchievements(const Projectile& projectile, const GameObject& target, bool damaged);
    void RequestCameraShake(const Projectile& projectile);
    bool IsHittable(const Projectile& projectile, const GameObject& object) const;
    // Logs once per definition that a flight ran into the step limits.
    void ReportEndless(const Projectile& projectile, const char* what);

    Simulator& m_owner;
    World& m_world;
    fpVector2 m_gravity;
    TraceCache m_cache;
    bool m_ricochetKillCounted = false;
    std::vector<ObjectTraceHit> m_traceHits;
    std::vector<Entity*> m_splashBodies;
    std::vector<Projectile*> m_order;
    // Definitions whose trace or flight ran into the step limits, logged once each.
    std::vector<const ProjectileDefinition*> m_reportedEndless;
};

} // namespace vek
