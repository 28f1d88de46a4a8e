/*
 * Hands its layout node to the base as an item that cannot take focus.
 */
#include "game/menus/mission/PageIndicators.h"

namespace vek {

PageIndicators::PageIndicators(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                               Sprite* node)
    : MenuItem(context, parent, desc, node, kNeverFocusable)
{
}

} // namespace vek
