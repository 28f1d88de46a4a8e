/*
 * Reads a tip row and its conditions onto the definition and gives read access to the table of
 * tips. Values the row leaves out stay as they were.
 */
#include "game/definitions/presentation/TipDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<TipDefinition> g_table("TipDefinitions", "Tip", "Name", "Definitions/tips.xml", 3);

} // namespace

const DefinitionTable<TipDefinition>& TipDefinition::GetTable()
{
    return g_table;
}

void TipDefinition::Parse(const pugi::xml_node& row)
{
    // An element that is present but empty still replaces Name, with an empty string, since
    // child_value() never returns null.
    if (const pugi::xml_node name = row.child("Name"))
        Name = name.child_value();
    Priority = ReadChildInt(row, "Priority", Priority);
    StartEncounter = ReadAttributeString(row.child("Available"), "StartEncounter", StartEncounter);
    const pugi::xml_node character = row.child("RequiresCharacter");
    RequiresCharacter = ReadAttributeString(character, "Name", RequiresCharacter);
    MinLevel = ReadAttributeInt(character, "MinLevel", MinLevel);
    Disabled = ReadChildBool(row, "Disabled", Disabled);
}

} // namespace vek
