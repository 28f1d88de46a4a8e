/*
 * Reads a pointer row onto its definition and gives read access to the table of such rows. Parse
 * hands each member's current value to its own read as the fallback, so whatever the row leaves
 * out keeps the inherited value or the header's default.
 */
#include "game/definitions/presentation/PointerDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<PointerDefinition> g_table("PointerDefinitions", "Pointer", "Name",
                                           "Definitions/pointers.xml", 3);

} // namespace

const DefinitionTable<PointerDefinition>& PointerDefinition::GetTable()
{
    return g_table;
}

void PointerDefinition::Parse(const pugi::xml_node& row)
{
    Arrow = ReadChildName(row, "Arrow", Arrow);
    // The attribute sits on the same element that names the arrow, but the two are read
    // separately, so a row can change one and keep the other.
    BounceAmount = ReadAttributeFloat(row.child("Arrow"), "BounceAmount", BounceAmount);
    Crosshair = ReadChildName(row, "Crosshair", Crosshair);
    CrosshairOffset = ReadAttributeVector2(row.child("Crosshair"), "Offset", CrosshairOffset);
    Minimap = ReadChildName(row, "Minimap", Minimap);
    Sound = ReadChildName(row, "Sound", Sound);
    const pugi::xml_node scale = row.child("Scale");
    ScaleStart = ReadAttributeFloat(scale, "Start", ScaleStart);
    ScaleDownSpeed = ReadAttributeFloat(scale, "DownSpeed", ScaleDownSpeed);
    ScaleBounceSpeed = ReadAttributeFloat(scale, "BounceSpeed", ScaleBounceSpeed);
    ScaleMin = ReadAttributeFloat(scale, "Min", ScaleMin);
    ScaleHeight = ReadAttributeFloat(scale, "Height", ScaleHeight);
    const pugi::xml_node bounce = row.child("Bounce");
    BounceHeight = ReadAttributeFloat(bounce, "Height", BounceHeight);
    BounceScale = ReadAttributeFloat(bounce, "Scale", BounceScale);
    // The attribute is called "Speed" although the member is BounceRate. Likewise ScaleHeight
    // above comes from the "Height" of "Scale", and BounceHeight from that of "Bounce".
    BounceRate = ReadAttributeFloat(bounce, "Speed", BounceRate);
    ViewportInflation = ReadChildFloat(row, "ViewportInflation", ViewportInflation);
    Priority = ReadChildInt(row, "Priority", Priority);
}

} // namespace vek
