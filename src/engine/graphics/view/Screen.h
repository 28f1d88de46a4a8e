#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <vector>

namespace vek {

// One display surface. Drawing happens in virtual units; scale turns them into the screen's pixels.
// The table of screens is main thread only.
struct Screen
{
    // The part of the virtual area that is shown (wider or taller than the virtual resolution when the
    // aspects differ), in virtual units.
    fpRect visibleRect;
    // The virtual resolution.
    float width = 0.0f;
    float height = 0.0f;
    iVector2 pixelSize;
    // Pixels per virtual unit.
    float scale = 1.0f;
    int32_t scaleMode = 0;
    float extraScale = 1.0f;
    // The narrowest virtual width shown before the extra scale, 0 for none: a screen narrower than that
    // aspect is scaled by its width instead, and shows more than the virtual height.
    float minimumWidth = 0.0f;
    // Set by SetVirtualResolution, so that a new pixel size can keep it.
    bool hasVirtualResolution = false;

    Screen() = default;
    // Shown at one pixel per virtual unit.
    explicit Screen(const iVector2& pixels);
    // A screen whose pixels equal its virtual resolution, showing the visible rectangle.
    Screen(const fpRect& visible, float virtualWidth, float virtualHeight);

    // Throws CheckReleaseError for an index that has no screen.
    static const Screen& Get(int32_t index);
    static Screen& GetMutable(int32_t index);
    static int32_t GetCount();
    // Keeps the records that stay; new ones are empty.
    static void SetCount(int32_t count);
    // Replaces every screen.
    static void SetScreens(std::vector<Screen> screens);
    static int32_t GetLastIndex() { return GetCount() > 0 ? GetCount() - 1 : 0; }
    static const Screen& GetLast() { return Get(GetLastIndex()); }
    // The last screen (0 with one screen).
    static int32_t GetSecondaryIndex() { return GetLastIndex(); }
    static int32_t GetTouchScreenIndex() { return 0; }
    static const Screen& GetTouchScreen() { return Get(GetTouchScreenIndex()); }
    // The screens are never shown as one display here.
    static bool IsSingleDisplayMode() { return false; }
    static bool IsPhone();
    static void SetIsPhone(bool phone);

    // Scale modes 0 and 1 both scale by pixel height / virtual height times the extra scale, or by pixel
    // width / minimum width times the extra scale where that is smaller; the visible rectangle is the
    // screen's pixels in virtual units, centred on the virtual area. Screen 0 also sets the global pixel
    // size (virtual units per pixel).
    static void SetVirtualResolution(int32_t index, const fpVector2& size, int32_t scaleMode,
                                     float extraScale, float minimumWidth = 0.0f);
    // 0 until screen 0 has a virtual resolution.
    static float GetGlobalPixelSize();
};

// Rounds to the nearest multiple of the global pixel size; unchanged while that is 0.
fpVector2 SnapToPixel(const fpVector2& position);

} // namespace vek
