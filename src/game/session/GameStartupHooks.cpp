#include "game/session/GameStartupHooks.h"

#include "engine/foundation/DefinitionTableBase.h"
#include "engine/foundation/SettingsHandler.h"
#include "engine/runtime/AssetTypeRegistry.h"
#include "engine/runtime/GameHooks.h"
#include "engine/ui/IndicatorBar.h"
#include "engine/ui/IndicatorMenuItem.h"
#include "engine/ui/MenuItemFactory.h"
#include "game/session/BuildVersion.h"
#include "game/session/ScreenResolution.h"
#include "game/visual/FringeSet.h"

namespace vek {
namespace {

constexpr int kGameStartupDefinitionStage = 1;

template <class T>
std::shared_ptr<MenuItem> MakeWidget(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
{
    return std::make_shared<T>(context, parent, desc, node);
}

} // namespace

void RegisterGameTypes()
{
    RegisterAssetType<FringeSet>("FringeSet");
    MenuItemFactory::Register("indicatorbar", &MakeWidget<IndicatorBar>);
    MenuItemFactory::Register("indicator", &MakeWidget<IndicatorMenuItem>);
    // The game's states (ids 0 to 5) and its widget, script, sequence, action and perk types join here as
    // they come to exist. Until then the engine fades in over no state.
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

void InitGameGraphics(SystemComponents&, System::MessageHandler)
{
    // The particle quality, debug draws, render targets and gradient texture join here as they come.
    ScreenResolution::Init();
}

void ShutdownGameGraphics()
{
    ScreenResolution::Shutdown();
}

void AddGameStartupHooks(GameHooks& hooks)
{
    hooks.registerGameTypes = &RegisterGameTypes;
    hooks.registerGameSettingsFiles = &RegisterGameSettingsFiles;
    hooks.buildVersion = GetBuildVersion().ToString();
    hooks.loadGameDefinitions = &LoadGameDefinitions;
    hooks.initGameGraphics = &InitGameGraphics;
    hooks.shutdownGameGraphics = &ShutdownGameGraphics;
}

} // namespace vek
