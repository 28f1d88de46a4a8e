#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/items/ItemDefinition.h"

namespace vek {

// Treasure: an item with nothing of its own beyond what every item reads ("Definitions/treasure.xml",
// stage 3).
class TreasureDefinition : public ItemDefinition
{
public:
    static const DefinitionTable<TreasureDefinition>& GetTable();
};

} // namespace vek
