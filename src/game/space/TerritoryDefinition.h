#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

namespace vek {

// A territory of the space map ("Definitions/territories.xml", stage 2): the fields the game session
// reads so far.
class TerritoryDefinition : public DefinitionBase_AutoDecl<TerritoryDefinition>
{
public:
    static const DefinitionTable<TerritoryDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // The territory's space-map file.
    const_string_ref Map;
    const_string_ref Backdrop;
    // Played once when the territory is first entered.
    const_string_ref StartCutscene;
};

} // namespace vek
