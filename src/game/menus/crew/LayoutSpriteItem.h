#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/ui/menus/MenuItem.h"

#include <string>

namespace vek {

// A widget tree of its own, built from one named sprite of a layout set with no parent and the empty part
// descriptor, owning that sprite. A set or sprite that cannot be had is logged and leaves an empty widget,
// on which every part lookup finds nothing. Main thread only.
class LayoutSpriteItem : public MenuItem
{
public:
    LayoutSpriteItem(MenuComponents* context, const std::string& file, const std::string& spriteName);

private:
    LayoutSpriteItem(MenuComponents* context, SpritePtr tree);
};

} // namespace vek
