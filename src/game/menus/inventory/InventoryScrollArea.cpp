#include "game/menus/inventory/InventoryScrollArea.h"

#include <algorithm>

namespace vek {

InventoryScrollArea::InventoryScrollArea(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                                         Sprite* node)
    : ScrollArea(context, parent, desc, node)
{
    navigation->flags |= MenuNavigation::kPreferWrapHorizontal | MenuNavigation::kPreferWrapVertical;
}

void InventoryScrollArea::ClampScroll()
{
    if (const std::shared_ptr<MenuItem> focused = navigation->GetFocused(); focused && !IsDragging()) {
        const fpRect& area = GetScreenRect();
        const fpRect& rect = focused->GetScreenRect();
        const float margin = rect.height / 2.0f;
        // The button's top as if the area were not scrolled.
        const float top = rect.y - focused->GetAccumulatedScroll().y - area.y;
        // A button taller than the area with its room shows its top.
        target.y = std::max(target.y, top + rect.height + margin - area.height);
        target.y = std::min(target.y, top - margin);
    }
    const auto [lo, hi] = GetContentBounds();
    target.y = std::clamp(target.y, lo.y, std::max(lo.y, hi.y));
    target.x = 0.0f;
    position.x = 0.0f;
}

} // namespace vek
