/*
 * Works out how far the ability list may scroll: it aims for the focused ability's middle, then
 * limits the target to the span covered by the focusable abilities' list rectangles.
 */
#include "game/menus/crew/AbilityMenuScrollArea.h"

#include "game/menus/crew/AbilityButton.h"

#include <algorithm>

namespace vek {

void AbilityMenuScrollArea::ClampScroll()
{
    const fpRect& area = GetScreenRect();
    target.x = 0.0f;
    if (const std::shared_ptr<MenuItem> focused = navigation->GetFocused(); focused && !IsDragging()) {
        const fpRect& rect = focused->GetScreenRect();
        // Taking out the scroll already applied gives the item's place in the unscrolled list, so
        // the target does not shift as the list moves. A top of 500 and a height of 100 in an area
        // 400 high give 350.
        const float top = rect.y - focused->GetAccumulatedScroll().y - area.y;
        target.y = top + rect.height / 2.0f - area.height / 2.0f;
    }
    bool any = false;
    fpVector2 low, high;
    for (const std::shared_ptr<MenuItem>& child : GetChildren()) {
        const auto* button = dynamic_cast<const AbilityButton*>(child.get());
        if (button == nullptr || !button->IsFocusable())
            continue;
        const fpRect& r = button->listRect;
        low = any ? fpVector2(std::min(low.x, r.x), std::min(low.y, r.y)) : fpVector2(r.x, r.y);
        high = any ? fpVector2(std::max(high.x, r.Right()), std::max(high.y, r.Bottom()))
                   : fpVector2(r.Right(), r.Bottom());
        any = true;
    }
    if (!any) {
        target = fpVector2();
        return;
    }
    const fpVector2 lo(std::min(low.x, 0.0f), std::min(low.y, 0.0f));
    // The inner max keeps hi at or above lo when the list is shorter than the area, as std::clamp
    // requires.
    const fpVector2 hi(lo.x + std::max(high.x - low.x - area.width, 0.0f),
                       lo.y + std::max(high.y - low.y - area.height, 0.0f));
    target.x = std::clamp(target.x, lo.x, hi.x);
    target.y = std::clamp(target.y, lo.y, hi.y);
}

} // namespace vek
