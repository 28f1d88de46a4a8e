#include "game/session/GameStartupHooks.h"

#include "engine/foundation/DefinitionTableBase.h"
#include "engine/foundation/SettingsHandler.h"
#include "engine/runtime/AssetTypeRegistry.h"
#include "engine/runtime/GameHooks.h"
#include "engine/runtime/SystemComponents.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/menus/Menus.h"
#include "game/menus/StartupStates.h"
#include "game/session/BuildVersion.h"
#include "game/session/ProfileList.h"
#include "game/session/ScreenResolution.h"
#include "game/session/WorldDebugDraw.h"
#include "game/visual/FringeSet.h"

namespace vek {
namespace {

constexpr int kGameStartupDefinitionStage = 1;

} // namespace

void RegisterGameTypes()
{
    RegisterStartupStates();
    RegisterMenusState();
    RegisterGameWidgetTypes();
    // The other game states (ids 3 to 5) and the widget, script, sequence, action and perk types join here
    // as they come to exist; until then the engine shows no state after the start-up notices.
    RegisterAssetType<FringeSet>("FringeSet");
}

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

void InitGameGraphics(SystemComponents& components, System::MessageHandler)
{
    // The particle quality, the space debug draw, render targets and gradient texture join here as they come.
    ScreenResolution::Init();
    CreateWorldDebugDraw(components.assetHandler, components.debugFont);
}

void ShutdownGameGraphics()
{
    ReleaseWorldDebugDraw();
    ScreenResolution::Shutdown();
}

void AddGameStartupHooks(GameHooks& hooks)
{
    hooks.registerGameTypes = &RegisterGameTypes;
    hooks.registerGameSettingsFiles = &RegisterGameSettingsFiles;
    hooks.buildVersion = GetBuildVersion().ToString();
    hooks.createProfileList = [] { return std::make_shared<ProfileList>(); };
    hooks.loadGameDefinitions = &LoadGameDefinitions;
    hooks.initGameGraphics = &InitGameGraphics;
    hooks.shutdownGameGraphics = &ShutdownGameGraphics;
}

} // namespace vek
