/*
 * Reads the two text ids of a tutorial popup from its XML row, keeping the held id where the row
 * gives none, and gives read access to the table of loaded popups.
 */
#include "game/definitions/presentation/TutorialPopupDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<TutorialPopupDefinition> g_table("TutorialPopups", "TutorialPopup", "Name",
                                                 "Definitions/tutorial_popups.xml", 3);

} // namespace

const DefinitionTable<TutorialPopupDefinition>& TutorialPopupDefinition::GetTable()
{
    return g_table;
}

void TutorialPopupDefinition::Parse(const pugi::xml_node& row)
{
    HeaderId = ReadChildName(row, "HeaderId", HeaderId);
    DescriptionId = ReadChildName(row, "DescriptionId", DescriptionId);
}

} // namespace vek
