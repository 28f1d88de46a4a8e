/*
 * Holds the weapon table and reads a weapon row in two steps, first the part common to items and
 * then the weapon's own values. Each plain value is passed to its reader as the fallback, so an
 * absent element leaves the record as it stood. The nested damage and camera records are parsed
 * only when their elements exist.
 */
#include "game/definitions/items/WeaponDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<WeaponDefinition> g_table("WeaponDefinitions", "Weapon", "Name", "Definitions/weapons.xml",
                                          3);

} // namespace

const DefinitionTable<WeaponDefinition>& WeaponDefinition::GetTable()
{
    return g_table;
}

void WeaponDefinition::Parse(const pugi::xml_node& row)
{
    // This override replaces the base version, so without the call the values shared by items
    // would go unread.
    ItemDefinition::Parse(row);
    SortTier = ReadChildInt(row, "SortTier", SortTier);
    WeaponClass = ReadChildName(row, "WeaponClass", WeaponClass);
    Projectile = ReadChildName(row, "Projectile", Projectile);
    ProjectileCount = ReadChildInt(row, "ProjectileCount", ProjectileCount);
    Ammo = ReadChildInt(row, "Ammo", Ammo);
    // Without a "RapidFire" element this is pugixml's null node, which has no attributes, so the
    // five values below keep what they had: 1 shot and a time of 0.2 on a fresh record.
    const pugi::xml_node rapidFire = row.child("RapidFire");
    Shots = ReadAttributeInt(rapidFire, "Shots", Shots);
    RapidFireTime = ReadAttributeFloat(rapidFire, "Time", RapidFireTime);
    AngleOffsetMin = ReadAttributeFloat(rapidFire, "AngleOffsetMin", AngleOffsetMin);
    AngleOffsetMax = ReadAttributeFloat(rapidFire, "AngleOffsetMax", AngleOffsetMax);
    AngleReset = ReadAttributeBool(rapidFire, "AngleReset", AngleReset);
    Spread = ReadChildFloat(row, "Spread", Spread);
    ExtraCooldown = ReadChildInt(row, "ExtraCooldown", ExtraCooldown);
    EvenSpread = ReadChildBool(row, "EvenSpread", EvenSpread);
    MoveAndShoot = ReadChildBool(row, "MoveAndShoot", MoveAndShoot);
    DisableBulletTime = ReadChildBool(row, "DisableBulletTime", DisableBulletTime);
    Charge = ReadChildBool(row, "Charge", Charge);
    if (const pugi::xml_node damage = row.child("Damage"))
        Damage.Parse(damage, GetName().view());
    ShootSound = ReadChildName(row, "ShootSound", ShootSound);
    AimSound = ReadChildName(row, "AimSound", AimSound);
    MuzzleFlash = ReadChildName(row, "MuzzleFlash", MuzzleFlash);
    ChargeEffect = ReadChildName(row, "ChargeEffect", ChargeEffect);
    if (const pugi::xml_node shake = row.child("CameraShake"))
        CameraShake.Parse(shake);
    if (const pugi::xml_node recoil = row.child("CameraRecoil"))
        CameraRecoil.Parse(recoil);
}

} // namespace vek
