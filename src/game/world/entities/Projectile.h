#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/world/entities/Entity.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class ProjectileDefinition;

// One thing a shot's flight met, recorded with the trajectory point of that moment.
struct ProjectileEvent
{
    enum KindType : int32_t
    {
        kLaunch = 0,
        kBounce = 1,
        kHit = 2,
        kPassThrough = 3,
        kEnd = 4,
    };

    int32_t Kind = kLaunch;
    // Before any reflection.
    fpVector2 Velocity;
    // Zero for a launch and for an end on a limit.
    fpVector2 Normal;
    // The object or actor hit; 0 for tile maps and limits.
    uint32_t EntityId = 0;
    // The struck hit box; interned, so it outlives the character.
    const_string_ref PartName;
    // A tile-map hit's tile material index in its low 10 bits.
    uint32_t SurfaceInfo = 0;
    uint32_t TileMapId = 0;
    int64_t PointIndex = 0;
};

// A shot in flight (entity type 4). Its record is the entity base record alone: shots are not saved. The
// shot values without names here are kept by the projectile simulator.
class Projectile : public Entity
{
public:
    // One thing the shot met on its way.
    struct Hit
    {
        uint32_t EntityId = 0;
        fpVector2 Position;
    };
    // Where the simulation had the shot at a moment of its flight.
    struct PathPoint
    {
        fpVector2 Velocity;
        float Time = 0.0f;
        fpVector2 Position;
    };

    // A pooled instance waits for Reset.
    explicit Projectile(Random& random);
    Projectile(std::shared_ptr<const ProjectileDefinition> definition, Random& random);

    // Makes the projectile a new shot of that definition, also after it was removed.
    void Reset(std::shared_ptr<const ProjectileDefinition> definition);
    // Muzzle speed along `direction`; the spin turns with the side the shot flies to.
    void Launch(const fpVector2& direction);

    std::string ShotName;
    int32_t ShotCounter = 0;
    std::vector<int32_t> IgnoredIds;
    std::vector<int32_t> HitIds;
    uint32_t DamageMask = 0; // object kind bits
    uint32_t BounceMask = 0;
    uint32_t StopMask = 0;
    DamageInfo Damage;
    uint32_t ShotRandom = 0;
    int32_t HitCount = 0;
    std::vector<Hit> DamageHits;
    std::vector<Hit> BounceHits;
    std::vector<Hit> StopHits;
    float TravelTime = 0.0f;
    float TravelDistance = 0.0f;
    int32_t Bounces = 0;
    float TraceLength = 0.0f; // pixels
    float SightLineLength = 0.0f;
    Color4 SightLineColor;
    bool ShowExplosionRadius = false;
    bool Exploded = false;
    bool Ended = false;
    fpVector2 Velocity; // pixels per second
    // In the order they happened, up to TravelTime, the time the simulation has reached.
    std::vector<PathPoint> RecordedPath;
    // Made only to simulate an aim line; never drawn as a shot.
    bool IsPreview = false;

    // The flight, kept by the projectile simulator; RecordedPath holds its trajectory points.
    enum TraceFlagType : int32_t
    {
        kLive = 0,
        kTraced = 1,
    };
    // A hat the shot passed through, knocked off unless the shot goes on to strike its wearer.
    struct PendingHat
    {
        uint32_t ActorId = 0;
        int32_t EventIndex = 0;
    };
    uint32_t ShooterId = 0;
    const_string_ref Faction;
    int32_t TraceFlag = kLive;
    std::vector<ProjectileEvent> Events;
    std::vector<PendingHat> PendingHats;
    bool EffectsAttached = false;
    std::shared_ptr<const ProjectileDefinition> Definition;
};

} // namespace vek
