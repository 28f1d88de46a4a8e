#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/session/game/GameTypeRegistrar.h"

#include <filesystem>
#include <string>

namespace vek::bench {

// The sample bundle with its settings, texts, definitions and widget types, as the HUD's screens need them
// on a 1920 x 1080 screen; the user folder is a scratch folder of that name. Once per process.
inline void LoadHudContent(const char* userFolderName)
{
    const std::string user = (std::filesystem::temp_directory_path() / userFolderName).string();
    FileHandler::Init(VEK_BUNDLE_DIR, user);
    FileHandler::ScanBundle();
    RecordMainThreadAndCpuCount();
    RegisterEngineAssetTypes();
    Screen::SetScreens({Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
    SettingsHandler& settings = SettingsHandler::Create();
    settings.LoadDefinitions("Definitions/settings.xml");
    settings.LoadDefinitions("Definitions/settings_game.xml");
    LocalizationHandler::Create().Load("Language");
    LoadFrontEndDefinitions();
    LoadInGameDefinitions();
    MenuItemFactory::RegisterBuiltins();
    RegisterGameWidgetTypes(EngineRegistrar());
    BlurScreen::Create();
}

} // namespace vek::bench
