#pragma once

#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/Menu.h"

#include "../popups/PopupFixture.h"

namespace vek::test {

// The popup fixture, with a tap at a screen point handed to a menu.
class MainMenuFixture : public PopupFixture
{
protected:
    static bool TapAt(Menu& menu, const fpVector2& point)
    {
        UserInput input;
        input.pointer.position = point;
        input.pointer.hover = true;
        input.pointer.pressed = true;
        input.pointer.released = true;
        const bool consumed = menu.HandleInput(input);
        UpdateInfo info;
        info.dt = 0.01f;
        menu.Update(info);
        return consumed;
    }

    static fpVector2 Centre(const fpRect& rect)
    {
        return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    }
};

} // namespace vek::test
