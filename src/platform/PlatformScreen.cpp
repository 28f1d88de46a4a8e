#include "platform/PlatformScreen.h"

#include "engine/foundation/iRect.h"
#include "engine/graphics/Screen.h"
#include "engine/runtime/MapScreenPointToView.h"

namespace vek::PlatformScreen {

void Init(const iVector2& pixelSize, bool /*isPhone*/)
{
    Screen screen;
    screen.width = static_cast<float>(pixelSize.x);
    screen.height = static_cast<float>(pixelSize.y);
    screen.visibleRect = fpRect(0.0f, 0.0f, screen.width, screen.height);
    Screen::SetScreens({screen});
}

fpVector2 MapPixelToView(const fpVector2& pixels)
{
    const Screen& screen = Screen::Get(0);
    const iRect source(0, 0, static_cast<int32_t>(screen.width), static_cast<int32_t>(screen.height));
    return MapScreenPointToView(source, screen.visibleRect, pixels);
}

float GetTouchScreenPixelHeight()
{
    return Screen::Get(0).height;
}

} // namespace vek::PlatformScreen
