#pragma once

#include "engine/ui/widgets/DynamicMenu.h"

#include <functional>

namespace vek {

class MenuDefinition;
class SocialMediaBar;

// The first menu of the front end: a column of big buttons (start, options, extras and, where the "default"
// menu definition wants it, exit) beside the logo. It only builds, lays out and forwards; the opener binds
// the callbacks, and an empty one does nothing.
class MainMenu : public DynamicMenu
{
public:
    static constexpr const char* kLayoutFile = "Menus/main_menus";
    static constexpr const char* kLayoutName = "menu_main";
    static constexpr const char* kSocialBarName = "socialmediabar_bot";

    // Under the "default" menu definition.
    explicit MainMenu(MenuComponents* context);
    // options: null for every option's default.
    MainMenu(MenuComponents* context, const MenuDefinition* options);

    bool HandleInput(UserInput& input) override;
    // Centred vertically on the menu, on the column's centre beside the logo.
    void LayoutButtons() override;

    std::function<void()> OnStart;
    std::function<void()> OnOptions;
    std::function<void()> OnExtras;
    std::function<void()> OnExit;

    // Null when the layout has none or the "default" menu definition hides it.
    SocialMediaBar* GetSocialBar() const { return m_socialBar; }

private:
    void AddCallbackButton(const std::string& textId, std::function<void()> MainMenu::*callback);

    SocialMediaBar* m_socialBar = nullptr;
    bool m_dynamicWidth = false;
};

} // namespace vek
