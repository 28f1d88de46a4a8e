#include "game/session/GameStartupHooks.h"

#include "engine/foundation/DefinitionTableBase.h"
#include "engine/foundation/SettingsHandler.h"
#include "engine/runtime/GameHooks.h"
#include "game/session/BuildVersion.h"

namespace vek {
namespace {

constexpr int kGameStartupDefinitionStage = 1;

} // namespace

void RegisterGameSettingsFiles()
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    settings.LoadDefinitions("Definitions/settings.xml");
    settings.LoadDefinitions("Definitions/settings_game.xml");
}

void LoadGameDefinitions()
{
    DefinitionTableBase::LoadTablesOnce(kGameStartupDefinitionStage);
}

void AddGameStartupHooks(GameHooks& hooks)
{
    hooks.registerGameSettingsFiles = &RegisterGameSettingsFiles;
    hooks.buildVersion = GetBuildVersion().ToString();
    hooks.loadGameDefinitions = &LoadGameDefinitions;
}

} // namespace vek
