/*
 * Builds a column of callback buttons plus a back entry in the bar. The bar entry and the cancel
 * input both end in Back, which leaves the next step to OnBack. A derived menu adds its buttons
 * first and then calls LayoutButtons, as the positions depend on their number.
 */
#include "game/menus/extras/ExtrasColumnMenu.h"

#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/extras/BackAction.h"
#include "game/menus/frontend/LogoFade.h"

namespace vek {

ExtrasColumnMenu::ExtrasColumnMenu(MenuComponents* context, const std::string& spriteName,
                                   const MenuDefinition* options)
    : DynamicMenu(context, kLayoutFile, spriteName), m_bar(FindChild<IndicatorBar>(kBarName)),
      m_dynamicWidth(options && options->MenuDynamicWidth)
{
    if (m_bar)
        m_bar->SetEntries(MakeBackEntry([this] { Back(); }));
}

// The button keeps a reference to the callback, so pass a member that lives as long as the menu,
// not a temporary.
void ExtrasColumnMenu::AddCallbackButton(const std::string& textId, const std::function<void()>& callback)
{
    // The callback is read at the press: the opener binds it after construction.
    buttons.push_back(AddButton(textId, [&callback] {
        if (callback)
            callback();
    }));
}

bool ExtrasColumnMenu::HandleInput(UserInput& input)
{
    if (IsClosing())
        return true;
    if (IsMenuCancelPressed(input)) {
        Back();
        return true;
    }
    return DynamicMenu::HandleInput(input);
}

void ExtrasColumnMenu::Back()
{
    if (const MenuComponents* context = GetContext())
        context->PlayCancelCue();
    if (OnBack)
        OnBack();
}

void ExtrasColumnMenu::LayoutButtons()
{
    const fpRect& menu = GetScreenRect();
    const float centreX = LogoFade::GetMenuCentreX(menu, m_dynamicWidth);
    float height = menu.height;
    if (m_bar && !m_dynamicWidth)
        height -= m_bar->GetScreenRect().height;
    // Index of the column's middle, so the steps cancel out: three buttons 100 high with a spacing
    // of 20 give 1.0 and steps of -120, 0 and 120.
    const float middle = (static_cast<float>(buttons.size()) - 1.0f) / 2.0f;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const fpRect& own = buttons[i]->GetScreenRect();
        const float step = (static_cast<float>(i) - middle) * (own.height + static_cast<float>(spacing));
        buttons[i]->SetScreenRect(fpRect(menu.x + centreX - own.width / 2.0f,
                                         menu.y + (height - own.height) / 2.0f + step, own.width,
                                         own.height));
    }
}

} // namespace vek
