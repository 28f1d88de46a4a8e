#pragma once

#include "engine/ui/widgets/ScrollArea.h"

namespace vek {

// The scroll area of the profile and difficulty menus, the layout part "profilescrollarea": a column of
// slot buttons that code adds, one of which has the focus. Main thread only.
class ProfileScrollArea : public ScrollArea
{
public:
    using ScrollArea::ScrollArea;

    // Gives child index the area's focus and jumps the scroll to it at once; nothing outside the children.
    void SelectIndex(int index);
};

} // namespace vek
