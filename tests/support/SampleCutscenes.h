#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/files/FileHandler.h"
#include "game/definitions/presentation/CutsceneDefinition.h"

namespace vek::test {

// The built bundle's cutscene rows in the registered table, once per process (a second load would repeat
// every name).
inline void LoadSampleCutscenes()
{
    static const bool loaded = [] {
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        const_cast<DefinitionTable<CutsceneDefinition>&>(CutsceneDefinition::GetTable())
            .LoadFiles("Definitions/cutscenes.xml");
        return true;
    }();
    (void)loaded;
}

} // namespace vek::test
