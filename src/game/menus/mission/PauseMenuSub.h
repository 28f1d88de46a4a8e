#pragma once

#include "engine/ui/menus/Menu.h"

namespace vek {

// The pause menu's side panel outside a boarding: the current encounter's name, hidden without one. Main
// thread only.
class PauseMenuSub final : public Menu
{
public:
    static constexpr const char* kSpriteName = "menu_pause_sub";

    // The encounter comes from the HUD's components; another context shows none.
    explicit PauseMenuSub(MenuComponents* context);

    // Only on its own screen.
    void Draw(DrawContext& context) override;
};

} // namespace vek
