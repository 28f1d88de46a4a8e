/*
 * Reads physical object rows into a table that the rest of the game reaches through a const
 * reference. Parse hands each scalar's held value to its reader as the fallback, so a row changes
 * just what it gives. Ropes work differently: they are added to the list already held.
 */
#include "game/definitions/PhysicalObjectDefinition.h"

#include "engine/foundation/XmlReaders.h"

#include <cstring>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<PhysicalObjectDefinition> g_table("PhysicalObjectDefinitions", "PhysicalObject", "Name",
                                                  "Definitions/physicalobjects.xml", 3);

// A present element's mask replaces the held one.
uint32_t ReadChildMask(const pugi::xml_node& row, const char* name, uint32_t current)
{
    // Presence decides, not content: an empty element has the text "" and so sets the mask to
    // kObjectKindNone, while a missing one keeps the held mask.
    const pugi::xml_node child = row.child(name);
    if (!child)
        return current;
    const char* text = child.child_value();
    return ParseObjectKindMask(text, std::strlen(text));
}

// An element without text keeps the held text.
void ReadChildText(const pugi::xml_node& row, const char* name, std::string& value)
{
    // pugixml returns "" both for a missing element and for an empty one, so the two cannot be
    // told apart here and a row cannot blank a held text.
    const char* text = row.child_value(name);
    if (text[0] != '\0')
        value = text;
}

} // namespace

const DefinitionTable<PhysicalObjectDefinition>& PhysicalObjectDefinition::GetTable()
{
    return g_table;
}

void PhysicalObjectDefinition::Parse(const pugi::xml_node& row)
{
    density = ReadChildFloat(row, "Density", density);
    friction = ReadChildFloat(row, "Friction", friction);
    linearDamping = ReadChildFloat(row, "LinearDamping", linearDamping);
    angularDamping = ReadChildFloat(row, "AngularDamping", angularDamping);
    restitution = ReadChildFloat(row, "Restitution", restitution);
    gravityFactor = ReadChildFloat(row, "GravityFactor", gravityFactor);
    collisionBox = ReadChildRect(row, "CollisionBox", collisionBox);
    ReadChildText(row, "CollisionSound", collisionSound);
    // The thresholds and the cooldown are attributes of the sound element. A row can therefore
    // tune them with an element that has no text and keep the held sound name. Without the element
    // this is a null node, whose attributes all count as absent.
    const pugi::xml_node sound = row.child("CollisionSound");
    impulseThreshold = ReadAttributeVector2(sound, "ImpulseThreshold", impulseThreshold);
    speedThreshold = ReadAttributeFloat(sound, "SpeedThreshold", speedThreshold);
    collisionSoundCooldown = ReadAttributeFloat(sound, "Cooldown", collisionSoundCooldown);
    collisionType = ReadChildMask(row, "CollisionType", collisionType);
    collideAgainst = ReadChildMask(row, "CollideAgainst", collideAgainst);
    ReadChildText(row, "ReplacementWhenStill", replacementWhenStill);
    continuousCollisionDetection =
        ReadChildBool(row, "ContinuousCollisionDetection", continuousCollisionDetection);
    // A row without "Ropes" loops over nothing. A rope without "Texture" gets an empty name, and
    // one without "Attach" is attached at (0, 0).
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
