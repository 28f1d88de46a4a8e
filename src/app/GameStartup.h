#pragma once

// The game's hooks into the engine's start-up. Header-only, so that tests can start the engine on the
// sample bundle exactly as the executable does.

#include "app/BuildVersion.h"
#include "engine/foundation/DefinitionTableBase.h"
#include "engine/foundation/SettingsHandler.h"
#include "engine/runtime/GameHooks.h"

namespace vek {

inline constexpr int kGameStartupDefinitionStage = 1;

// The game's settings definition files; the store must exist.
inline void RegisterGameSettingsFiles()
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    settings.LoadDefinitions("Definitions/settings.xml");
    settings.LoadDefinitions("Definitions/settings_game.xml");
}

// The game's definitions needed before the first state; once per process.
inline void LoadGameDefinitions()
{
    DefinitionTableBase::LoadTablesOnce(kGameStartupDefinitionStage);
}

// Fills in the start-up hooks; the others are left as they are.
inline void AddGameStartupHooks(GameHooks& hooks)
{
    hooks.registerGameSettingsFiles = &RegisterGameSettingsFiles;
    hooks.buildVersion = GetBuildVersion().ToString();
    hooks.loadGameDefinitions = &LoadGameDefinitions;
}

} // namespace vek
