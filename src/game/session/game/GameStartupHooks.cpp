/*
 * Connects the game to the engine by filling a GameHooks table, mostly with functions for the
 * engine to call later. They register types, declare settings, load the first definitions, and
 * bring the graphics up and down. The settings store must exist before types and settings files
 * are registered: the first follows a setting, the second loads into the store.
 */
#include "game/session/game/GameStartupHooks.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/GameHooks.h"
#include "game/actions/ActionTypes.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/mission/perks/PerkData.h"
#include "game/script/ScriptTypes.h"
#include "game/session/game/GameGraphics.h"
#include "game/session/game/GameTypeRegistrar.h"
#include "game/session/game/SceneWords.h"
#include "game/session/game/ScreenResolution.h"
#include "game/session/saves/BuildVersion.h"
#include "game/session/saves/ProfileList.h"
#include "game/session/states/GameStates.h"
#include "game/space/SpaceMapAsset.h"
#include "game/visual/FringeSet.h"

namespace vek {
namespace {

constexpr int kGameStartupDefinitionStage = 1;

} // namespace

void RegisterGameTypes(GameTypeRegistrar& registrar)
{
    RegisterGameStates(registrar);
    registrar.Run("RegisterEngineScriptNodes", &RegisterEngineScriptNodes);
    registrar.Run("RegisterGameScriptNodes", &RegisterGameScriptNodes);
    registrar.Run("RegisterSequenceTypes", &RegisterSequenceTypes);
    registrar.Run("RegisterActionTypes", &RegisterActionTypes);
    registrar.Run("PerkData::RegisterTypes", &PerkData::RegisterTypes);
    RegisterGameWidgetTypes(registrar);
    registrar.AddAssetType<FringeSet>("FringeSet");
    registrar.AddAssetType<SpaceMapAsset>("SpaceMap");
    // Applies the safe-area setting once and then follows its change event; without a settings
    // store it does neither.
    registrar.Run("ScreenResolution::Init", &ScreenResolution::Init);
}

void RegisterGameSettingsFiles()
{
    // Instance() is null without a settings store, so the store has to be there before this hook
    // runs.
    SettingsHandler& settings = *SettingsHandler::Instance();
    settings.LoadDefinitions("Definitions/settings.xml");
    settings.LoadDefinitions("Definitions/settings_game.xml");
}

void LoadGameDefinitions()
{
    DefinitionTableBase::LoadTablesOnce(kGameStartupDefinitionStage);
}

int ProfilesAvailable(ProfileList&)
{
    return 1;
}

void InitGameGraphics(SystemComponents& components, System::MessageHandler)
{
    // The hook's signature also brings a message handler, which the game's graphics do not need.
    GameGraphics::Init(components);
}

void ShutdownGameGraphics()
{
    GameGraphics::Shutdown();
    // Drops the connection made by the last step of RegisterGameTypes, so later changes of the
    // setting no longer reach the screens.
    ScreenResolution::Shutdown();
}

void ProcessAppStateCommands() {}

void OnResetProgress(ProfileList&) {}

void AddGameStartupHooks(GameHooks& hooks)
{
    // The lambda supplies the engine's registrar; RegisterGameTypes itself works with whichever
    // registrar it is given.
    hooks.registerGameTypes = [] { RegisterGameTypes(EngineRegistrar()); };
    hooks.registerGameSettingsFiles = &RegisterGameSettingsFiles;
    // A string computed now, while the function entries run only when called.
    hooks.buildVersion = GetBuildVersion().ToString();
    // Each call makes a new list, shared with nothing here.
    hooks.createProfileList = [] { return std::make_shared<ProfileList>(); };
    hooks.loadGameDefinitions = &LoadGameDefinitions;
    hooks.profilesAvailable = &ProfilesAvailable;
    hooks.initGameGraphics = &InitGameGraphics;
    hooks.shutdownGameGraphics = &ShutdownGameGraphics;
    hooks.processAppStateCommands = &ProcessAppStateCommands;
    hooks.onResetProgress = &OnResetProgress;
    hooks.describeScene = &DescribeGameScene;
}

} // namespace vek
