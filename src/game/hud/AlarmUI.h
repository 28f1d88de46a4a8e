#pragma once

#include "engine/ui/menus/Menu.h"
#include "game/hud/GameUIComponents.h"

namespace vek {

// The alarm's countdown and threat pips ("ui_alarm" of "UI/ui"), read from the world. Until it is built it
// shows its layout.
class AlarmUI final : public Menu
{
public:
    explicit AlarmUI(GameUIComponents* context) : Menu(context, "UI/ui", "ui_alarm") {}
};

} // namespace vek
