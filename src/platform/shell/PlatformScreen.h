#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

// The window's one screen in the graphics engine's screen table, which is also the touch screen. Main
// thread only.
namespace vek::PlatformScreen {

// Sets the table to one screen of that pixel size; again on every change of the drawable size.
void Init(const iVector2& pixelSize, bool isPhone);
// Touch-screen pixels (origin top left) into view units.
fpVector2 MapPixelToView(const fpVector2& pixels);
float GetTouchScreenPixelHeight();

} // namespace vek::PlatformScreen
