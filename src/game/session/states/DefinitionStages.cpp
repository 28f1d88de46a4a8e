#include "game/session/states/DefinitionStages.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "game/definitions/items/LootTableLookup.h"

namespace vek {

void LoadDefinitionStage3()
{
    // Only the worker touches it; a stage that throws leaves it clear.
    static bool loaded = false;
    if (loaded)
        return;
    LoadInGameDefinitions();
    LootTableLookup& lookup = LootTableLookup::Instance();
    lookup.Build();
    loaded = true;
    lookup.LogLootTables();
}

} // namespace vek
