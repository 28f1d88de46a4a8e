#pragma once

#include "engine/foundation/DefinitionTable.h"
#include "game/definitions/ItemDefinition.h"

namespace vek {

// Treasure found as loot and sold ("Definitions/treasure.xml", stage 3); it is an item and nothing more.
class TreasureDefinition : public ItemDefinition
{
public:
    static DefinitionTable<TreasureDefinition>& GetTable();
};

} // namespace vek
