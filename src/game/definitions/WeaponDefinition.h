#pragma once

#include "engine/foundation/DefinitionTable.h"
#include "game/definitions/ItemDefinition.h"

namespace vek {

// A weapon an actor carries ("Definitions/weapons.xml", stage 3). Only the item part is read so far.
class WeaponDefinition : public ItemDefinition
{
public:
    static DefinitionTable<WeaponDefinition>& GetTable();
};

} // namespace vek
