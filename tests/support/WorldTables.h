#pragma once

#include "TempFolder.h"
#include "engine/foundation/files/FileHandler.h"
#include "game/definitions/encounters/EnvironmentDefinition.h"
#include "game/definitions/encounters/HullDefinition.h"

namespace vek::test {

// Fills the game's environment and hull tables once per process from a small bundle of its own, so that
// records naming their rows find them: the environments "default" (index 1) and "engine_bay" (index 2),
// and the hull "hull_standard", which the sample content has too.
inline void LoadWorldTables()
{
    static const bool loaded = [] {
        static const TempFolder bundle;
        bundle.Write("Bundle/Definitions/world_environments.xml", R"(<EnvironmentDefinitions>
  <Environment><Name>default</Name></Environment>
  <Environment><Name>engine_bay</Name></Environment>
</EnvironmentDefinitions>)");
        bundle.Write("Bundle/Definitions/world_hulls.xml", R"(<HullDefinitions>
  <Hull><Name>hull_standard</Name></Hull>
</HullDefinitions>)");
        FileHandler::Init(bundle / "Bundle", bundle / "user");
        // The game reads these tables only; the stage loader, which fills them, is not needed here.
        const_cast<DefinitionTable<EnvironmentDefinition>&>(EnvironmentDefinition::GetTable())
            .LoadFiles("Definitions/world_environments.xml");
        const_cast<DefinitionTable<HullDefinition>&>(HullDefinition::GetTable())
            .LoadFiles("Definitions/world_hulls.xml");
        return true;
    }();
    (void)loaded;
}

} // namespace vek::test
