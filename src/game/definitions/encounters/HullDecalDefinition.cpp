/*
 * Turns one hull decal row into a record. Parse overwrites the fields for which the row has a
 * value and hands each reader the current value as the fallback, so member defaults or values
 * copied from a template stay in place where the row is silent. The two direction masks work
 * differently: they are rebuilt from the row's text on each call.
 */
#include "game/definitions/encounters/HullDecalDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/encounters/HullDirections.h"

namespace vek {
namespace {

// Written only by the loader while stage 2 loads.
DefinitionTable<HullDecalDefinition> g_table("HullDecalDefinitions", "HullDecal", "Name",
                                             "Definitions/hull_decals.xml", 2);

// Each bound is its own fallback, so an element may give just one of them: with 0 and 1 on the
// record, a Min of 0.25 alone yields the range 0.25 to 1.
void ReadRange(const pugi::xml_node& row, const char* name, float& min, float& max)
{
    const pugi::xml_node element = row.child(name);
    min = ReadAttributeFloat(element, "Min", min);
    max = ReadAttributeFloat(element, "Max", max);
}

} // namespace

const DefinitionTable<HullDecalDefinition>& HullDecalDefinition::GetTable()
{
    return g_table;
}

void HullDecalDefinition::Parse(const pugi::xml_node& row)
{
    texture = ReadChildName(row, "Texture", texture);
    allowedDirections = ParseHullDirections(GetRequiredChild(row, "AllowedDirections").child_value());
    // A missing element is a null pugixml node whose child_value() is an empty string, so the mask
    // becomes 0 without a separate test.
    hugDirection = ParseHullDirections(row.child("HugDirection").child_value());
    environment = ReadChildName(row, "Environment", environment);
    ReadRange(row, "Rotation", rotationMin, rotationMax);
    ReadRange(row, "Scale", scaleMin, scaleMax);
    origin = ReadChildVector2(row, "Origin", origin);
    color = ReadChildColor(row, "Color", color);
    depth = ReadChildFloat(row, "Depth", depth);
    sortBack = ReadChildBool(row, "SortBack", sortBack);
    flipX = ReadChildBool(row, "FlipX", flipX);
    flipY = ReadChildBool(row, "FlipY", flipY);
    priority = ReadChildInt(row, "Priority", priority);
    maxAllowed = ReadChildInt(row, "MaxAllowed", maxAllowed);
    ReadRange(row, "HorizontalRange", horizontalRangeMin, horizontalRangeMax);
    ReadRange(row, "VerticalRange", verticalRangeMin, verticalRangeMax);
    ignoreCollision = ReadChildBool(row, "IgnoreCollision", ignoreCollision);
    // The corners are vectors, so ReadRange, which handles single floats, does not fit; each
    // corner still falls back separately.
    const pugi::xml_node bounds = row.child("CollisionBounds");
    collisionBoundsMin = ReadAttributeVector2(bounds, "Min", collisionBoundsMin);
    collisionBoundsMax = ReadAttributeVector2(bounds, "Max", collisionBoundsMax);
    fillEdge = ReadChildBool(row, "FillEdge", fillEdge);
    debugDrawExtra = ReadChildBool(row, "DebugDrawExtra", debugDrawExtra);
}

} // namespace vek
