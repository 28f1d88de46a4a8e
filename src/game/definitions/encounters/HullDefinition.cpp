/*
 * Builds hull records from their rows: the split length and textures replace what the record
 * holds, while decals accumulate. Decal names become pointers during the parse, so the hull decals
 * table must be filled before the first hull is read; a name looked up too early would be dropped
 * without an error.
 */
#include "game/definitions/encounters/HullDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/encounters/HullDecalDefinition.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<HullDefinition> g_table("HullDefinitions", "Hull", "Name", "Definitions/hulls.xml", 3);

} // namespace

// Find returns a shared pointer but the raw pointer is stored, so the vector owns nothing and its
// entries last as long as the table's rows. Entries are not compared, so a decal named twice is
// listed twice.
void AppendHullDecals(const pugi::xml_node& decalsElement, const DefinitionTable<HullDecalDefinition>& table,
                      std::vector<const HullDecalDefinition*>& decals)
{
    for (const pugi::xml_node decal : decalsElement.children("Decal"))
        if (const auto found = table.Find(decal.child_value()))
            decals.push_back(found.get());
}

const DefinitionTable<HullDefinition>& HullDefinition::GetTable()
{
    return g_table;
}

std::shared_ptr<const HullDefinition> HullDefinition::Find(std::string_view name)
{
    return g_table.Find(name);
}

void HullDefinition::Parse(const pugi::xml_node& row)
{
    lineSplitLength = ReadChildFloat(row, "LineSplitLength", lineSplitLength);
    borderTexture = ReadChildName(row, "BorderTexture", borderTexture);
    borderEndTexture = ReadChildName(row, "BorderEndTexture", borderEndTexture);
    cornerInTexture = ReadChildName(row, "CornerInTexture", cornerInTexture);
    cornerOutTexture = ReadChildName(row, "CornerOutTexture", cornerOutTexture);
    diagonalSwNeTexture = ReadChildName(row, "Diagonal_SW_NE_Texture", diagonalSwNeTexture);
    diagonalSeNwTexture = ReadChildName(row, "Diagonal_SE_NW_Texture", diagonalSeNwTexture);
    // Added to the template's decals, or to those of the row an override changes.
    AppendHullDecals(row.child("Decals"), HullDecalDefinition::GetTable(), decals);
}

} // namespace vek
