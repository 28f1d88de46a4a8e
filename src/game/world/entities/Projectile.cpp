/*
 * Prepares a shot for reuse: Reset clears what the last flight left behind and copies masks,
 * damage and lengths from the definition, and Launch then gives the shot its velocity and spin.
 * Launch reads Definition, so a pooled instance has to go through Reset first.
 */
#include "game/world/entities/Projectile.h"

#include "engine/foundation/math/Random.h"
#include "game/definitions/items/ProjectileDefinition.h"

#include <utility>

namespace vek {

Projectile::Projectile(Random& random) : Entity(EntityType::Projectile, random) {}

Projectile::Projectile(std::shared_ptr<const ProjectileDefinition> definition, Random& random)
    : Projectile(random)
{
    Reset(std::move(definition));
}

void Projectile::Reset(std::shared_ptr<const ProjectileDefinition> definition)
{
    RemovalState = 0;
    ShotName.clear();
    ShotCounter = 0;
    IgnoredIds.clear();
    HitIds.clear();

    DamageMask = definition->ObjectDamageMask;
    BounceMask = definition->ObjectBounceMask;
    StopMask = definition->ObjectStopMask;
    Damage = definition->Damage;

    DamageHits.clear();
    BounceHits.clear();
    StopHits.clear();
    HitCount = 0;
    TravelTime = 0.0f;
    TravelDistance = 0.0f;
    Bounces = 0;

    // A MaxTraceDistance of 0 counts as not set, and Distance takes its place.
    TraceLength = definition->MaxTraceDistance != 0.0f ? definition->MaxTraceDistance : definition->Distance;
    SightLineLength = definition->SightLineLength;
    SightLineColor = definition->SightLineColor;
    ShowExplosionRadius = definition->ShowExplosionRadius;
    Exploded = false;
    Ended = false;
    Velocity = {0.0f, 0.0f};
    RecordedPath.clear();
    IsPreview = false;
    ShooterId = 0;
    Faction = {};
    TraceFlag = kLive;
    Events.clear();
    PendingHats.clear();
    EffectsAttached = false;

    // The move comes after the last read through the parameter, which is empty from here on.
    Definition = std::move(definition);
    ShotRandom = Random::GetGlobal().NextUInt32();
}

void Projectile::Launch(const fpVector2& direction)
{
    Velocity = direction * Definition->MuzzleSpeed;
    // A shot straight up or down has x 0 and spins like one flying right.
    const float side = direction.x < 0.0f ? -1.0f : 1.0f;
    Body.SetAngularVelocity(Definition->RotationalVelocity * side);
}

} // namespace vek
