/*
 * Focuses one child by index, then resets the scroll, in that order so the jump lands on it.
 */
#include "game/menus/profiles/ProfileScrollArea.h"

namespace vek {

void ProfileScrollArea::SelectIndex(int index)
{
    const auto& children = GetChildren();
    if (index < 0 || index >= static_cast<int>(children.size()))
        return;
    navigation->SetFocus(children[static_cast<size_t>(index)]);
    ResetScroll();
}

} // namespace vek
