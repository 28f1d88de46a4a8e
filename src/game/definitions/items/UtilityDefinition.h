#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/actors/ActorChanges.h"
#include "game/definitions/items/ItemDefinition.h"

namespace vek {

// A utility a crew member carries: an item whose changes apply to its bearer ("Definitions/utilities.xml",
// stage 3).
class UtilityDefinition : public ItemDefinition
{
public:
    static const DefinitionTable<UtilityDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    ActorChanges Changes; // read from the row itself
};

} // namespace vek
