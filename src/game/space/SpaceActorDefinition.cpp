/*
 * Holds the table of ship definitions and fills one definition from its XML row.
 */
#include "game/space/SpaceActorDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<SpaceActorDefinition> g_table("SpaceActorDefinitions", "SpaceActor", "Name",
                                              "Definitions/space_actors.xml", 3);

} // namespace

const DefinitionTable<SpaceActorDefinition>& SpaceActorDefinition::GetTable()
{
    return g_table;
}

void SpaceActorDefinition::Parse(const pugi::xml_node& row)
{
    // Each read passes the field's present value as the fallback, so an absent entry leaves the
    // field as it was.
    character = ReadChildName(row, "SpaceCharacter", character);
    // Without the element this is pugixml's null node, on which attribute lookups find nothing, so
    // no check is needed.
    const pugi::xml_node movement = row.child("Movement");
    maxSpeed = ReadAttributeFloat(movement, "MaxSpeed", maxSpeed);
    acceleration = ReadAttributeFloat(movement, "Acceleration", acceleration);
    deceleration = ReadAttributeFloat(movement, "Deceleration", deceleration);
    const pugi::xml_node rotation = row.child("Rotation");
    rotationSpeed = ReadAttributeFloat(rotation, "Speed", rotationSpeed);
    rotationMax = ReadAttributeFloat(rotation, "Max", rotationMax);
}

} // namespace vek
