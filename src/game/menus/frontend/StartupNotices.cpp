/*
 * Gives two start-up notices their sprite, text id and following state: the gamepad notice leads
 * to the save notice, and that one to the intro.
 */
#include "game/menus/frontend/StartupNotices.h"

#include "engine/runtime/system/SystemStates.h"

namespace vek {

GamepadInfo::GamepadInfo(System::MessageHandler sendMessage, SystemComponents& components)
    : NoticeState(std::move(sendMessage), components, kSpriteFile, "gamepad_info", "menu_gamepad_info",
                  System::kStateSaveInfo)
{
}

SaveInfo::SaveInfo(System::MessageHandler sendMessage, SystemComponents& components)
    : NoticeState(std::move(sendMessage), components, kSpriteFile, "save_info", "menu_save_info",
                  System::kStateIntro)
{
}

} // namespace vek
