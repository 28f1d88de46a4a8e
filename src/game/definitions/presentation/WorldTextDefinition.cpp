/*
 * Reads the font, motion, scaling and timing of a floating text from its XML row and gives read
 * access to the table of such texts. The constructor supplies the default font, the header the
 * other defaults, and Parse then replaces only what the row states.
 */
#include "game/definitions/presentation/WorldTextDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/DefinitionReaders.h"

namespace vek {
namespace {

// Namespace-scope objects in one file are initialised in order of definition, so this is ready
// before the table below it.
const mapped_const_string_ref kDefaultFont("ingame_small");

// Written only by the loader while stage 3 loads.
DefinitionTable<WorldTextDefinition> g_table("WorldTextDefinitions", "WorldText", "Name",
                                             "Definitions/worldtexts.xml", 3);

} // namespace

// Font gets its default here and not in the header, which keeps the font's name private to this
// file.
WorldTextDefinition::WorldTextDefinition() : Font(kDefaultFont) {}

const DefinitionTable<WorldTextDefinition>& WorldTextDefinition::GetTable()
{
    return g_table;
}

void WorldTextDefinition::Parse(const pugi::xml_node& row)
{
    Font = ReadChildName(row, "Font", Font);
    TextStringId = ReadChildName(row, "TextStringId", TextStringId);
    Icon = ReadChildName(row, "Icon", Icon);
    IconCenter = ReadAttributeBool(row.child("Icon"), "Center", IconCenter);
    AttachToEntity = ReadChildBool(row, "AttachToEntity", AttachToEntity);
    Velocity = ReadChildVector2(row, "Velocity", Velocity);
    Color = ReadChildColor4(row, "Color", Color);
    Scale = ReadChildFloat(row, "Scale", Scale);
    // The text of "Scale" is the scale itself, with the start value and time as attributes. "Fade"
    // and "SpawnDelay" below combine a text and an attribute in the same way.
    ScaleStart = ReadAttributeFloat(row.child("Scale"), "Start", ScaleStart);
    ScaleTime = ReadAttributeFloat(row.child("Scale"), "Time", ScaleTime);
    Fade = ReadChildFloat(row, "Fade", Fade);
    FadeDelay = ReadAttributeFloat(row.child("Fade"), "Delay", FadeDelay);
    PopTime = ReadChildFloat(row, "PopTime", PopTime);
    SpawnDelay = ReadChildFloat(row, "SpawnDelay", SpawnDelay);
    IgnoreWhenOver = ReadAttributeFloat(row.child("SpawnDelay"), "IgnoreWhenOver", IgnoreWhenOver);
    Offset = ReadChildVector2(row, "Offset", Offset);
    PushApartDistance = ReadChildFloat(row, "PushApartDistance", PushApartDistance);
}

} // namespace vek
