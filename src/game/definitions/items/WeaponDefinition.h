#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/presentation/CameraShake.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/items/ItemDefinition.h"

#include <cstdint>

namespace vek {

// A weapon a crew member carries: what it fires and how often, spread, flags, damage, sounds, effects and
// camera movement ("Definitions/weapons.xml", stage 3).
class WeaponDefinition : public ItemDefinition
{
public:
    static const DefinitionTable<WeaponDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    int32_t SortTier = 0;
    const_string_ref WeaponClass;
    const_string_ref Projectile; // a projectile definition
    int32_t ProjectileCount = 1;
    int32_t Ammo = 1;
    // The "RapidFire" group: shots per use, the time between them and the aim offset range.
    int32_t Shots = 1;
    float RapidFireTime = 0.2f;
    float AngleOffsetMin = -0.1f;
    float AngleOffsetMax = 0.1f;
    bool AngleReset = true;
    float Spread = 0.0f;
    int32_t ExtraCooldown = 0;
    bool EvenSpread = false;
    bool MoveAndShoot = true;
    bool DisableBulletTime = false;
    bool Charge = false;
    DamageInfo Damage;
    const_string_ref ShootSound; // sound cues
    const_string_ref AimSound;
    const_string_ref MuzzleFlash; // effects
    const_string_ref ChargeEffect;
    vek::CameraShake CameraShake;
    vek::CameraShake CameraRecoil;
};

} // namespace vek
