#pragma once

#include "engine/ui/widgets/DynamicMenu.h"

#include <functional>
#include <string>

namespace vek {

class IndicatorBar;
class MenuDefinition;

// A column of big buttons beside the logo, as the main menu's, with a back entry in the bar along the
// bottom: the extras and cutscene menus. They only build, lay out and forward; the opener binds the
// callbacks, and an empty one does nothing.
class ExtrasColumnMenu : public DynamicMenu
{
public:
    static constexpr const char* kLayoutFile = "Menus/main_menus";
    static constexpr const char* kBarName = "indicatorbar_bot";

    // options: the "default" menu definition, or null for every option's default.
    ExtrasColumnMenu(MenuComponents* context, const std::string& spriteName, const MenuDefinition* options);

    // Swallowed while closing; "menu_cancel" goes back.
    bool HandleInput(UserInput& input) override;
    // Centred on the column beside the logo and vertically on the menu, less the bar's height where the
    // menus do not stretch to wide screens.
    void LayoutButtons() override;
    // Plays the cancel cue, then OnBack when set.
    void Back();

    std::function<void()> OnBack;

    // Null when the layout has none.
    IndicatorBar* GetBar() const { return m_bar; }

protected:
    // A big button that calls the callback when it is set at the press.
    void AddCallbackButton(const std::string& textId, const std::function<void()>& callback);

private:
    IndicatorBar* m_bar = nullptr;
    bool m_dynamicWidth = false;
};

} // namespace vek
