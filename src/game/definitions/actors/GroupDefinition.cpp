/*
 * Sets up the table of named lists and fills a row's entries with the names of the "Entry"
 * elements under its "Entries".
 */
#include "game/definitions/actors/GroupDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

DefinitionTable<GroupDefinition> g_table("GroupDefinitions", "Group", "Name", "Definitions/groups.xml", 3);

} // namespace

DefinitionTable<GroupDefinition>& GroupDefinition::GetTable()
{
    return g_table;
}

void GroupDefinition::Parse(const pugi::xml_node& row)
{
    ReadChildNameList(row, entries, "Entries", "Entry");
}

} // namespace vek
