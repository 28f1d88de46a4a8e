#pragma once

#include "engine/ui/menus/MenuItem.h"

namespace vek {

// A flat rectangle in the item colour: filled, or outlined with attribute "mode$outline".
class Primitive : public MenuItem
{
public:
    enum ModeType : int32_t
    {
        kFill = 0,
        kOutline = 1,
    };

    Primitive(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
              int32_t creationFlags);

    // Breaks the pass's quad batch around the rectangle, then begins it again in the normal blend mode.
    void Draw(DrawContext& context) override;

    int32_t mode = kFill;
};

} // namespace vek
