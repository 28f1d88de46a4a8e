/*
 * Sizes a new state to screen 0 once, at construction, and gives it an empty PreDraw.
 */
#include "engine/runtime/system/StateSurface.h"

#include "engine/graphics/view/Screen.h"

namespace vek {

StateSurface::StateSurface()
{
    const Screen& screen = Screen::Get(0);
    SetRect(iRect(0, 0, static_cast<int32_t>(screen.width), static_cast<int32_t>(screen.height)));
}

void StateSurface::PreDraw(DrawContext&) {}

} // namespace vek
