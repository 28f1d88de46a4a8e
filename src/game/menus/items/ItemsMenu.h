#pragma once

#include "engine/ui/widgets/DynamicMenu.h"

#include <functional>

namespace vek {

// The chooser between the campaign's three lists: items, crew and hats. It opens none of them itself: the
// opener sets one callback per button. Main thread only.
class ItemsMenu final : public DynamicMenu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_items";
    static constexpr const char* kBarName = "indicatorbar_bot";

    explicit ItemsMenu(MenuComponents* context);

    bool HandleInput(UserInput& input) override;

    // Each may stay empty: its button then does nothing.
    std::function<void()> onInventory;
    std::function<void()> onCharacter;
    std::function<void()> onHats;

private:
    void AddCallbackButton(const char* textId, const std::function<void()>& callback);
    void Cancel();
};

} // namespace vek
