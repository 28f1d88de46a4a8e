#pragma once

#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/session/game/GameTypeRegistrar.h"

// What menus need of the engine's start-up, once per process: the main thread, the asset types, the
// built-in and the game's widget types, and one screen of 1920 x 1080 units.
inline void PrepareWidgetHost()
{
    static const bool ready = [] {
        vek::RecordMainThreadAndCpuCount();
        vek::RegisterEngineAssetTypes();
        vek::MenuItemFactory::RegisterBuiltins();
        vek::RegisterGameWidgetTypes(vek::EngineRegistrar());
        vek::Screen::SetScreens({vek::Screen(vek::fpRect(0, 0, 1920, 1080), 1920, 1080)});
        return true;
    }();
    (void)ready;
}
