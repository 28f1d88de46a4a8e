#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/presentation/CameraShake.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/definitions/presentation/VisualRig.h"

#include <cstdint>
#include <vector>

namespace vek {

// A shot once it leaves the weapon: speeds, physics factors, what it damages, bounces off or stops at,
// what it does on a hit and at its end, its sight line, trails and effects ("Definitions/projectiles.xml",
// stage 3).
class ProjectileDefinition : public DefinitionBase_AutoDecl<ProjectileDefinition>
{
public:
    // Collision categories of grates: shots that collide with them, and those that pass.
    static constexpr uint32_t kCollidesWithGrates = 0x1000000;
    static constexpr uint32_t kPassesGrates = 0x2000000;

    static const DefinitionTable<ProjectileDefinition>& GetTable();

    // A concrete row's muzzle speed ends at most its maximum speed; abstract rows keep what they read.
    void Parse(const pugi::xml_node& row) override;

    const_string_ref LocalizedDescriptionId;
    bool Static = false;
    bool FaceDirection = false;
    float MuzzleSpeed = 0.0f;
    float MaxSpeed = 1000.0f;
    float GravityFactor = 1.0f;
    float AirResistance = 0.0f;
    float Bounciness = 1.0f;
    float RotationalVelocity = 0.0f;
    float ImpulseFactor = 0.0f;
    uint32_t ObjectDamageMask =
        kObjectKindActor | kObjectKindCoverSoft | kObjectKindInteractable | kObjectKindFlammable; // 6209
    uint32_t ObjectBounceMask = kObjectKindDoor | kObjectKindCoverSoft | kObjectKindCoverHard;    // 196
    uint32_t ObjectStopMask = kObjectKindActor;
    uint32_t GrateCollision = kPassesGrates;
    float HitForceConstant = 0.0f;
    float HitForceVelocityFactor = 0.0f;
    float HitForceDamageFactor = 0.0f;
    const_string_ref ExplodeEffect;
    bool BulletDamage = true;
    DamageInfo Damage;
    VisualRig Visuals;
    std::vector<int32_t> PlayerDamageOverride;
    float IgniteRange = 0.0f;
    vek::CameraShake CameraShake;
    bool CameraFollow = false;
    bool FriendlyFire = false;
    int32_t CreateOnEndRange = 0;
    const_string_ref CreateOnEndType;
    float Life = 0.0f;
    float Distance = 0.0f;
    float CutOffSpeed = 1.0f;
    int32_t MaxBounces = 5;
    float MaxTraceTime = 0.0f;
    float MaxTraceDistance = 0.0f;
    float SightLineLength = 0.0f;
    Color4 SightLineColor{1.0f, 0.635f, 0.0f, 1.0f};
    bool ShowExplosionRadius = false;
    bool CreatesRicochetEffect = true;
    bool IgnoreBodypart = false;
    std::vector<const_string_ref> Trails;  // trail definitions
    std::vector<const_string_ref> Effects; // effect definitions
    const_string_ref EffectOnEnd;
    bool KillAttachedEffectsOnEnemyHit = false;
};

} // namespace vek
