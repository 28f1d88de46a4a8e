/*
 * Loads the stage 2 definition tables through the table base's load-once call.
 */
#include "game/session/DefinitionStages.h"

#include "engine/foundation/DefinitionTableBase.h"

namespace vek {

void LoadDefinitionStage2()
{
    DefinitionTableBase::LoadTablesOnce(2);
}

} // namespace vek
