#include "game/space/TerritoryDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 2 loads.
DefinitionTable<TerritoryDefinition> g_table("TerritoryDefinitions", "Territory", "Name",
                                             "Definitions/territories.xml", 2);

} // namespace

const DefinitionTable<TerritoryDefinition>& TerritoryDefinition::GetTable()
{
    return g_table;
}

void TerritoryDefinition::Parse(const pugi::xml_node& row)
{
    Map = ReadChildName(row, "Map", Map);
    Backdrop = ReadChildName(row, "Backdrop", Backdrop);
    StartCutscene = ReadChildName(row, "StartCutscene", StartCutscene);
}

} // namespace vek
