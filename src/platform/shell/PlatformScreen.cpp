/*
 * Keeps entry 0 of the engine's screen table in step with the drawable. Init rebuilds that entry;
 * the other two functions read it back, so they rely on Init having run.
 */
#include "platform/shell/PlatformScreen.h"

#include "engine/foundation/math/iRect.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/MapScreenPointToView.h"

#include <optional>

namespace vek::PlatformScreen {

void Init(const iVector2& pixelSize, bool isPhone)
{
    // This is a copy, since SetScreens replaces the table the old entry lives in.
    const std::optional<Screen> previous =
        Screen::GetCount() > 0 ? std::optional<Screen>(Screen::Get(0)) : std::nullopt;
    Screen::SetScreens({Screen(pixelSize)});
    Screen::SetIsPhone(isPhone);
    // A resized window keeps the virtual resolution the game chose.
    if (previous && previous->hasVirtualResolution && pixelSize.y > 0)
        Screen::SetVirtualResolution(0, fpVector2(previous->width, previous->height), previous->scaleMode,
                                     previous->extraScale, previous->minimumWidth);
}

fpVector2 MapPixelToView(const fpVector2& pixels)
{
    const Screen& screen = Screen::Get(0);
    const iRect source(0, 0, screen.pixelSize.x, screen.pixelSize.y);
    // The target is the visible rectangle, so a changed virtual resolution needs no update here.
    return MapScreenPointToView(source, screen.visibleRect, pixels);
}

float GetTouchScreenPixelHeight()
{
    return static_cast<float>(Screen::Get(0).pixelSize.y);
}

} // namespace vek::PlatformScreen
