#pragma once

#include "game/menus/frontend/NoticeState.h"

namespace vek {

// State 1: the notice with the gamepad layout, then the notice about saving.
class GamepadInfo final : public NoticeState
{
public:
    static constexpr const char* kSpriteFile = "Menus/gamepad_info";

    GamepadInfo(System::MessageHandler sendMessage, SystemComponents& components);
};

// State 2: the notice about saving, then the intro.
class SaveInfo final : public NoticeState
{
public:
    static constexpr const char* kSpriteFile = "Menus/save_info";

    SaveInfo(System::MessageHandler sendMessage, SystemComponents& components);
};

} // namespace vek
