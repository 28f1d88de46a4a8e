#pragma once

#include "engine/ui/widgets/ScrollArea.h"

namespace vek {

// The ability menu's list, the layout part type "abilitymenuscrollarea": it scrolls only vertically, keeps
// the focused ability in the middle unless the player drags, and stops at the abilities' list rectangles
// (the last one reaches down far enough to be scrolled to the middle). Main thread only.
class AbilityMenuScrollArea : public ScrollArea
{
public:
    using ScrollArea::ScrollArea;

    void ClampScroll() override;
};

} // namespace vek
