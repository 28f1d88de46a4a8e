/*
 * Creates the named sprite first and then wraps the widget around it, through a private
 * constructor that holds the tree.
 */
#include "game/menus/crew/LayoutSpriteItem.h"

#include "game/menus/LayoutSprite.h"

namespace vek {

LayoutSpriteItem::LayoutSpriteItem(MenuComponents* context, const std::string& file,
                                   const std::string& spriteName)
    : LayoutSpriteItem(context, CreateLayoutSprite(context, file, spriteName))
{
}

LayoutSpriteItem::LayoutSpriteItem(MenuComponents* context, SpritePtr tree)
    : MenuItem(context, nullptr, MenuItemDesc::Empty(), tree.get(), 0)
{
    // Moved only now, because the base call above still needed tree.get().
    OwnLayoutTree(std::move(tree));
}

} // namespace vek
