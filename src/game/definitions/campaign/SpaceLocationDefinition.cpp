/*
 * Loads space map locations into a table handed out as const. The names and text ids fall back on
 * the record's current values, so a template can supply them. The map offset does not follow that
 * rule.
 */
#include "game/definitions/campaign/SpaceLocationDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<SpaceLocationDefinition> g_table("SpaceLocationDefinitions", "Location", "Name",
                                                 "Definitions/space_locations.xml", 3);

} // namespace

const DefinitionTable<SpaceLocationDefinition>& SpaceLocationDefinition::GetTable()
{
    return g_table;
}

void SpaceLocationDefinition::Parse(const pugi::xml_node& row)
{
    SpaceCharacter = ReadChildName(row, "SpaceCharacter", SpaceCharacter);
    Bundle = ReadChildName(row, "Bundle", Bundle);
    LockedLocalizedNameId = ReadChildName(row, "LockedLocalizedNameId", LockedLocalizedNameId);
    LockedLocalizedDescId = ReadChildName(row, "LockedLocalizedDescId", LockedLocalizedDescId);
    LocalizedNameId = ReadChildName(row, "LocalizedNameId", LocalizedNameId);
    LocalizedDescId = ReadChildName(row, "LocalizedDescId", LocalizedDescId);
    UnlockConversation = ReadChildName(row, "UnlockConversation", UnlockConversation);
    // Takes no current value: child_value gives "" for a missing child, so the field is set from
    // the row's own text on each Parse, whatever a template held.
    SpaceMapUIOffset = ParseScreenCorner(row.child_value("SpaceMapUIOffset"));
}

} // namespace vek
