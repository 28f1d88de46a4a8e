/*
 * Loads the heading from the contact page's layout file and draws it with MenuItem::Draw,
 * bypassing Menu::Draw.
 */
#include "game/menus/extras/ContactMenuTop.h"

#include "game/menus/extras/ContactMenu.h"

namespace vek {

ContactMenuTop::ContactMenuTop(MenuComponents* context) : Menu(context, ContactMenu::kLayoutFile, kLayoutName)
{
}

void ContactMenuTop::Draw(DrawContext& context)
{
    MenuItem::Draw(context);
}

} // namespace vek
