/*
 * Loads projectile definitions from the rows of an XML table. Parse goes through the row field by
 * field and hands each reader the field's current value as the fallback, so a value set before
 * Parse runs survives where the row says nothing. Visuals, damage and camera shake are passed to
 * their own Parse. The one rule that ties two fields together, the cap on the muzzle speed, comes
 * last because it needs both final values.
 */
#include "game/definitions/items/ProjectileDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/ChildValueReaders.h"
#include "game/definitions/fields/DefinitionReaders.h"

#include <algorithm>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<ProjectileDefinition> g_table("ProjectileDefinitions", "Projectile", "Name",
                                              "Definitions/projectiles.xml", 3);

} // namespace

const DefinitionTable<ProjectileDefinition>& ProjectileDefinition::GetTable()
{
    return g_table;
}

void ProjectileDefinition::Parse(const pugi::xml_node& row)
{
    LocalizedDescriptionId = ReadChildName(row, "LocalizedDescriptionId", LocalizedDescriptionId);
    Static = ReadChildBool(row, "Static", Static);
    FaceDirection = ReadChildBool(row, "FaceDirection", FaceDirection);
    MuzzleSpeed = ReadChildFloat(row, "MuzzleSpeed", MuzzleSpeed);
    MaxSpeed = ReadChildFloat(row, "MaxSpeed", MaxSpeed);
    // This runs even when the row has no Visuals element; pugixml then supplies a null node, on
    // which lookups are allowed and find nothing.
    Visuals.Parse(row.child("Visuals"));
    GravityFactor = ReadChildFloat(row, "GravityFactor", GravityFactor);
    AirResistance = ReadChildFloat(row, "AirResistance", AirResistance);
    Bounciness = ReadChildFloat(row, "Bounciness", Bounciness);
    RotationalVelocity = ReadChildFloat(row, "RotationalVelocity", RotationalVelocity);
    // The RotationalVelocity element feeds two fields: its own value gives the velocity, its
    // attribute this factor.
    ImpulseFactor = ReadAttributeFloat(row.child("RotationalVelocity"), "ImpulseFactor", ImpulseFactor);
    ObjectDamageMask = ReadChildObjectKindMask(row, "ObjectDamageMask", ObjectDamageMask);
    ObjectBounceMask = ReadChildObjectKindMask(row, "ObjectBounceMask", ObjectBounceMask);
    ObjectStopMask = ReadChildObjectKindMask(row, "ObjectStopMask", ObjectStopMask);
    // This flag takes the XML library's own truth words, 'y' and 'Y' included.
    if (const pugi::xml_node grates = row.child("CollideWithGrates"))
        GrateCollision = grates.text().as_bool() ? kCollidesWithGrates : kPassesGrates;
    // No presence test is needed before the three reads, since attributes of a null pugixml node
    // simply come back empty. Each attribute stands alone, so a row can change Constant and keep
    // the other two factors.
    const pugi::xml_node hitForce = row.child("HitForce");
    HitForceConstant = ReadAttributeFloat(hitForce, "Constant", HitForceConstant);
    HitForceVelocityFactor = ReadAttributeFloat(hitForce, "VelocityFactor", HitForceVelocityFactor);
    HitForceDamageFactor = ReadAttributeFloat(hitForce, "DamageFactor", HitForceDamageFactor);
    const pugi::xml_node explode = row.child("ExplodeOnHit");
    ExplodeEffect = ReadAttributeName(explode, "Effect", ExplodeEffect);
    BulletDamage = ReadAttributeBool(explode, "BulletDamage", BulletDamage);
    // The damage is parsed only when the row has the element, so a row without it keeps the damage
    // already held. The definition's name is passed along and must therefore be set before Parse
    // runs.
    if (const pugi::xml_node damage = row.child("Damage"))
        Damage.Parse(damage, GetName().view());
    ReadChildIntList(row, "PlayerDamageOverride", PlayerDamageOverride);
    IgniteRange = ReadChildFloat(row, "IgniteRange", IgniteRange);
    if (const pugi::xml_node shake = row.child("CameraShake"))
        CameraShake.Parse(shake);
    CameraFollow = ReadChildBool(row, "CameraFollow", CameraFollow);
    FriendlyFire = ReadChildBool(row, "FriendlyFire", FriendlyFire);
    const pugi::xml_node createOnEnd = row.child("CreateOnEnd");
    // Range and Type are read separately, so a row may give one and keep the earlier value of the
    // other.
    CreateOnEndRange = ReadAttributeInt(createOnEnd, "Range", CreateOnEndRange);
    CreateOnEndType = ReadAttributeName(createOnEnd, "Type", CreateOnEndType);
    Life = ReadChildFloat(row, "Life", Life);
    Distance = ReadChildFloat(row, "Distance", Distance);
    CutOffSpeed = ReadChildFloat(row, "CutOffSpeed", CutOffSpeed);
    MaxBounces = ReadChildInt(row, "MaxBounces", MaxBounces);
    MaxTraceTime = ReadChildFloat(row, "MaxTraceTime", MaxTraceTime);
    MaxTraceDistance = ReadChildFloat(row, "MaxTraceDistance", MaxTraceDistance);
    const pugi::xml_node sightLine = row.child("SightLine");
    SightLineLength = ReadAttributeFloat(sightLine, "Length", SightLineLength);
    SightLineColor = ReadAttributeColor4(sightLine, "Color", SightLineColor);
    ShowExplosionRadius = ReadChildBool(row, "ShowExplosionRadius", ShowExplosionRadius);
    CreatesRicochetEffect = ReadChildBool(row, "CreatesRicochetEffect", CreatesRicochetEffect);
    IgnoreBodypart = ReadChildBool(row, "IgnoreBodypart", IgnoreBodypart);
    ReadChildNameList(row, Trails, "Trails", "Trail");
    ReadChildNameList(row, Effects, "Effects", "Effect");
    EffectOnEnd = ReadChildName(row, "EffectOnEnd", EffectOnEnd);
    KillAttachedEffectsOnEnemyHit =
        ReadChildBool(row, "KillAttachedEffectsOnEnemyHit", KillAttachedEffectsOnEnemyHit);
    // A concrete row with MuzzleSpeed 50 and MaxSpeed 40 ends with a muzzle speed of 40. An
    // abstract row keeps its 50, so the value is not lost to a row that builds on it and raises
    // MaxSpeed to 60.
    if (!IsAbstract())
        MuzzleSpeed = std::min(MuzzleSpeed, MaxSpeed);
}

} // namespace vek
