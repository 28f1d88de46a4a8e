/*
 * Reads the rows of the territory table, including each territory's list of exits, and gives read
 * access to the loaded table.
 */
#include "game/space/TerritoryDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 2 loads.
DefinitionTable<TerritoryDefinition> g_table("TerritoryDefinitions", "Territory", "Name",
                                             "Definitions/territories.xml", 2);

ExitDestination ReadExitDestination(const pugi::xml_node& element)
{
    // Starts from the defaults, so a child the element leaves out gives an empty name, or false
    // for the reset.
    ExitDestination exit;
    exit.fromNode = ReadChildName(element, "FromNode", exit.fromNode);
    exit.toNode = ReadChildName(element, "ToNode", exit.toNode);
    exit.toTerritory = ReadChildName(element, "ToTerritory", exit.toTerritory);
    exit.resetProgress = ReadChildBool(element, "ResetProgress", exit.resetProgress);
    return exit;
}

} // namespace

const DefinitionTable<TerritoryDefinition>& TerritoryDefinition::GetTable()
{
    return g_table;
}

void TerritoryDefinition::Parse(const pugi::xml_node& row)
{
    // Each field is passed as its own fallback, so a value already there, such as an inherited
    // one, survives when the row does not name it.
    Map = ReadChildName(row, "Map", Map);
    LocalizedNameId = ReadChildName(row, "LocalizedNameId", LocalizedNameId);
    StartNode = ReadChildName(row, "StartNode", StartNode);
    Backdrop = ReadChildName(row, "Backdrop", Backdrop);
    Music = ReadChildName(row, "Music", Music);
    StartCutscene = ReadChildName(row, "StartCutscene", StartCutscene);
    ReputationAchievementCounter =
        ReadChildName(row, "ReputationAchievementCounter", ReputationAchievementCounter);
    // The element's presence counts, not its content: an empty one leaves the territory without
    // exits.
    if (const pugi::xml_node exits = row.child("ExitDestinations")) {
        ExitDestinations.clear();
        for (const pugi::xml_node exit : exits.children("ExitDestination"))
            ExitDestinations.push_back(ReadExitDestination(exit));
    }
}

} // namespace vek
