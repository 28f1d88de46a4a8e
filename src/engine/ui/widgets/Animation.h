#pragma once

#include "engine/ui/menus/MenuItem.h"

namespace vek {

// A decorative part that plays its node's timeline and draws its whole sprite subtree itself. Attribute
// "mode": "loop" (the default), "once" (stops on the last frame) or "play_all" (restarts every node).
class Animation : public MenuItem
{
public:
    Animation(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    void Update(const UpdateInfo& info) override;
    // Ignores the clipped flag: the subtree is the widget's art.
    void Draw(DrawContext& context) override;
};

} // namespace vek
