/*
 * Fills the extras column with three buttons and hands each press to its own callback, laying the
 * column out once all three are in.
 */
#include "game/menus/extras/ExtrasMenu.h"

#include "engine/graphics/view/Screen.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "game/definitions/presentation/MenuDefinition.h"

namespace vek {

ExtrasMenu::ExtrasMenu(MenuComponents* context) : ExtrasMenu(context, MenuDefinition::GetDefault()) {}

ExtrasMenu::ExtrasMenu(MenuComponents* context, const MenuDefinition* options)
    : ExtrasColumnMenu(context, kLayoutName, options)
{
    AddCallbackButton("menu_cutscenes", OnCutscenes);
    AddCallbackButton("menu_contact", OnContact);
    AddCallbackButton("menu_credits", OnCredits);
    LayoutButtons();
}

void ExtrasMenu::LayoutButtons()
{
    ExtrasColumnMenu::LayoutButtons();
    // Entry 0 is the back entry, which the base constructor put in the bar.
    if (IndicatorBar* bar = GetBar())
        bar->SetEntryInvisible(0, screen != Screen::GetTouchScreenIndex());
}

} // namespace vek
