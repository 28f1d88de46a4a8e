/*
 * Reads the look and motion of a trail from its XML row and gives read access to the table of
 * trails. Parse goes through the row once and uses each member's present value as the fallback, so
 * a row needs to state only what differs from its template or from the header's defaults.
 */
#include "game/definitions/presentation/TrailDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "engine/graphics/device/BlendMode.h"
#include "game/definitions/fields/DefinitionReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<TrailDefinition> g_table("TrailDefinitions", "Trail", "Name", "Definitions/trails.xml", 3);

} // namespace

const DefinitionTable<TrailDefinition>& TrailDefinition::GetTable()
{
    return g_table;
}

void TrailDefinition::Parse(const pugi::xml_node& row)
{
    Texture = ReadChildName(row, "Texture", Texture);
    Environment = ReadChildName(row, "Environment", Environment);
    SegmentSpacing = ReadChildFloat(row, "SegmentSpacing", SegmentSpacing);
    LifeTime = ReadChildFloat(row, "LifeTime", LifeTime);
    Color = ReadChildColor4(row, "Color", Color);
    FadeInTime = ReadAttributeFloat(row.child("FadeIn"), "Time", FadeInTime);
    FadeOutTime = ReadAttributeFloat(row.child("FadeOut"), "Time", FadeOutTime);
    // The element's own text is the width and its attributes are the two deltas, so one "Width"
    // element can supply three members.
    Width = ReadChildFloat(row, "Width", Width);
    WidthDeltaMin = ReadAttributeFloat(row.child("Width"), "DeltaMin", WidthDeltaMin);
    WidthDeltaMax = ReadAttributeFloat(row.child("Width"), "DeltaMax", WidthDeltaMax);
    VelocityMin = ReadAttributeVector2(row.child("Velocity"), "Min", VelocityMin);
    VelocityMax = ReadAttributeVector2(row.child("Velocity"), "Max", VelocityMax);
    // Looked up once for the seven reads below. Without a "U" element the handle is empty and all
    // seven members keep their values.
    const pugi::xml_node u = row.child("U");
    UMin = ReadAttributeFloat(u, "Min", UMin);
    UMax = ReadAttributeFloat(u, "Max", UMax);
    UScale = ReadAttributeFloat(u, "Scale", UScale);
    UDelta = ReadAttributeFloat(u, "Delta", UDelta);
    UFromDistance = ReadAttributeBool(u, "FromDistance", UFromDistance);
    UDeltaFromSpeed = ReadAttributeBool(u, "DeltaFromSpeed", UDeltaFromSpeed);
    UClamp = ReadAttributeBool(u, "Clamp", UClamp);
    IsLight = ReadChildBool(row, "IsLight", IsLight);
    RenderPriority = ReadChildInt(row, "RenderPriority", RenderPriority);
    // The parser runs only when the element exists, so a row without it keeps the number already
    // held.
    if (const pugi::xml_node blend = row.child("BlendMode"))
        BlendMode = ParseBlendMode(blend.child_value());
}

} // namespace vek
