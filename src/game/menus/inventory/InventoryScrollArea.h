#pragma once

#include "engine/ui/widgets/ScrollArea.h"

namespace vek {

// The inventory's grid of item buttons, the layout part type "inventoryscrollarea": it scrolls only
// vertically and keeps the focused button in view with half a button of room above and below, unless
// the player drags. Main thread only.
class InventoryScrollArea : public ScrollArea
{
public:
    InventoryScrollArea(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    void ClampScroll() override;
};

} // namespace vek
