#pragma once

#include "engine/foundation/fpRect.h"

#include <cstdint>
#include <vector>

namespace vek {

// One display surface, in pixels.
struct Screen
{
    // The part of the screen that is shown.
    fpRect visibleRect;
    float width = 0.0f;
    float height = 0.0f;

    // Throws CheckReleaseError for an index that has no screen.
    static const Screen& Get(int32_t index);
    static int32_t GetCount();
    // Set by the platform layer when its views exist; replaces every screen. Main thread only.
    static void SetScreens(std::vector<Screen> screens);
};

} // namespace vek
