#pragma once

#include "engine/foundation/DefinitionTable.h"
#include "game/definitions/ItemDefinition.h"

namespace vek {

// A utility item a crew member carries ("Definitions/utilities.xml", stage 3). Only the item part is read so
// far.
class UtilityDefinition : public ItemDefinition
{
public:
    static DefinitionTable<UtilityDefinition>& GetTable();
};

} // namespace vek
