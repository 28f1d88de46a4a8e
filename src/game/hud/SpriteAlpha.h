#pragma once

#include "engine/ui/menus/MenuItem.h"

namespace vek {

// Fades a widget's layout node, keeping its colour; nothing for a widget without one.
inline void SetSpriteAlpha(MenuItem& item, float alpha)
{
    if (Sprite* node = item.GetLayoutNode())
        node->SetColor(Color4(node->color.r, node->color.g, node->color.b, alpha));
}

} // namespace vek
