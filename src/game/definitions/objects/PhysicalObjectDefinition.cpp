/*
 * Loads the table of loose physics objects, one record per row. Parse overlays a row on the values
 * the record already holds: single values fall back to the current one, while ropes pile up.
 * Several groups of settings sit as attributes on one child element, so that child is fetched once
 * and read repeatedly.
 */
#include "game/definitions/objects/PhysicalObjectDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/ChildValueReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<PhysicalObjectDefinition> g_table("PhysicalObjectDefinitions", "PhysicalObject", "Name",
                                                  "Definitions/physicalobjects.xml", 3);

} // namespace

const DefinitionTable<PhysicalObjectDefinition>& PhysicalObjectDefinition::GetTable()
{
    return g_table;
}

void PhysicalObjectDefinition::Parse(const pugi::xml_node& row)
{
    // Passing the current value as the fallback lets class defaults and template values survive a
    // row that doesn't mention them.
    density = ReadChildFloat(row, "Density", density);
    friction = ReadChildFloat(row, "Friction", friction);
    linearDamping = ReadChildFloat(row, "LinearDamping", linearDamping);
    angularDamping = ReadChildFloat(row, "AngularDamping", angularDamping);
    restitution = ReadChildFloat(row, "Restitution", restitution);
    gravityFactor = ReadChildFloat(row, "GravityFactor", gravityFactor);
    collisionBox = ReadChildRect(row, "CollisionBox", collisionBox);
    visuals.Parse(row.child("Visuals"));
    ReadChildText(row, "CollisionSound", collisionSound);
    // One element carries both the cue, as its text, and the limits for playing it, as attributes.
    // If it is missing, pugixml gives a null node whose attributes are all absent, so the
    // fallbacks apply.
    const pugi::xml_node sound = row.child("CollisionSound");
    impulseThreshold = ReadAttributeVector2(sound, "ImpulseThreshold", impulseThreshold);
    speedThreshold = ReadAttributeFloat(sound, "SpeedThreshold", speedThreshold);
    collisionSoundCooldown = ReadAttributeFloat(sound, "Cooldown", collisionSoundCooldown);
    collisionType = ReadChildObjectKindMask(row, "CollisionType", collisionType);
    collideAgainst = ReadChildObjectKindMask(row, "CollideAgainst", collideAgainst);
    ReadChildText(row, "ReplacementWhenStill", replacementWhenStill);
    continuousCollisionDetection =
        ReadChildBool(row, "ContinuousCollisionDetection", continuousCollisionDetection);
    // Ropes are appended and never cleared: two from a template and one here make three. Without a
    // "Ropes" child the loop doesn't run, and a rope without "Texture" gets an empty string.
    for (const pugi::xml_node rope : row.child("Ropes").children("Rope"))
        ropes.push_back(
            {rope.attribute("Texture").value(), ReadAttributeVector2(rope, "Attach", fpVector2{0.0f, 0.0f})});
    const pugi::xml_node fade = row.child("Fade");
    fadeTime = ReadAttributeFloat(fade, "Time", fadeTime);
    fadeDelay = ReadAttributeFloat(fade, "Delay", fadeDelay);
    const pugi::xml_node hitForce = row.child("HitForce");
    hitForceFactor = ReadAttributeFloat(hitForce, "Factor", hitForceFactor);
    hitForceUpConstant = ReadAttributeFloat(hitForce, "UpConstant", hitForceUpConstant);
}

} // namespace vek
