/*
 * Builds the front end's button column from the menu options and passes presses on to callbacks.
 * The constructor adds the buttons, keeps or removes the social bar, and only then lays the column
 * out, as the positions depend on the number of buttons. Input goes to the social bar first and
 * reaches the buttons when the bar does not swallow it.
 */
#include "game/menus/frontend/MainMenu.h"

#include "engine/ui/widgets/CompoundButton.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/frontend/LogoFade.h"
#include "game/menus/frontend/SocialMediaBar.h"

namespace vek {

MainMenu::MainMenu(MenuComponents* context) : MainMenu(context, MenuDefinition::GetDefault()) {}

MainMenu::MainMenu(MenuComponents* context, const MenuDefinition* options)
    : DynamicMenu(context, kLayoutFile, kLayoutName), m_dynamicWidth(options && options->MenuDynamicWidth)
{
    AddCallbackButton("menu_start", &MainMenu::OnStart);
    AddCallbackButton("menu_options", &MainMenu::OnOptions);
    AddCallbackButton("menu_extras", &MainMenu::OnExtras);
    // Null options leave out the exit button, and the social bar below as well.
    if (options && options->MainMenuExit)
        AddCallbackButton("menu_exit", &MainMenu::OnExit);
    if (const std::shared_ptr<MenuItem> bar = FindChildByName(kSocialBarName)) {
        if (options && options->ShowSocialMediaBar)
            m_socialBar = dynamic_cast<SocialMediaBar*>(bar.get());
        else
            RemoveChild(bar);
    }
    LayoutButtons();
}

void MainMenu::AddCallbackButton(const std::string& textId, std::function<void()> MainMenu::*callback)
{
    // Read at the press: the opener binds the callbacks after construction.
    buttons.push_back(AddButton(textId, [this, callback] {
        if (this->*callback)
            (this->*callback)();
    }));
}

bool MainMenu::HandleInput(UserInput& input)
{
    if (IsClosing() || (m_socialBar && m_socialBar->SwallowInput(input)))
        return true;
    return DynamicMenu::HandleInput(input);
}

void MainMenu::LayoutButtons()
{
    const fpRect& menu = GetRect();
    // For a menu 1920 wide with dynamic width this is 960 + 480 = 1440; without it, the middle at
    // 960.
    const float centreX = LogoFade::GetMenuCentreX(menu, m_dynamicWidth);
    const float middle = (static_cast<float>(buttons.size()) - 1.0f) / 2.0f;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const fpRect& own = buttons[i]->GetScreenRect();
        // Four buttons 100 high, spacing 20: middle is 1.5 and the steps are -180, -60, 60 and
        // 180.
        const float step = (static_cast<float>(i) - middle) * (own.height + static_cast<float>(spacing));
        buttons[i]->SetRect(fpRect(menu.x + centreX - own.width / 2.0f,
                                   menu.y + (menu.height - own.height) / 2.0f + step, own.width, own.height));
    }
}

} // namespace vek
