/*
 * Registers the given pixel size as the single screen, number 0, and answers the mapping and
 * height queries from that screen, so Init has to run before either of them gives meaningful
 * values.
 */
#include "platform/PlatformScreen.h"

#include "engine/foundation/iRect.h"
#include "engine/graphics/Screen.h"
#include "engine/runtime/MapScreenPointToView.h"

namespace vek::PlatformScreen {

void Init(const iVector2& pixelSize, bool isPhone)
{
    Screen::SetScreens({Screen(pixelSize)});
    Screen::SetIsPhone(isPhone);
}

fpVector2 MapPixelToView(const fpVector2& pixels)
{
    const Screen& screen = Screen::Get(0);
    const iRect source(0, 0, screen.pixelSize.x, screen.pixelSize.y);
    return MapScreenPointToView(source, screen.visibleRect, pixels);
}

float GetTouchScreenPixelHeight()
{
    return static_cast<float>(Screen::Get(0).pixelSize.y);
}

} // namespace vek::PlatformScreen
