#pragma once

#include <cstdint>

namespace vek {

// The options of the "default" menu definition that widgets read. The toolkit cannot see the game's
// definitions, so this holds the readers' defaults until the game copies the loaded row in. Main thread.
struct MenuDefaults
{
    // Virtual units between stacked menu buttons.
    int32_t buttonPadding = 18;
    // On phone-class screens: half the gap between dynamic menu buttons, and their extra hit height.
    int32_t smallScreenDynamicButtonMargin = 18;
    int32_t smallScreenDynamicButtonHitPadding = 0;
    // Indicator bars: always the fill mode with strips; back and pause buttons at all; the width added to
    // each hint button; the width of a back or pause button, and on phone-class screens.
    bool indicatorBarsForceBorders = false;
    bool showSmallIndicatorButtons = true;
    float indicatorBarDynamicButtonsPadding = 0.0f;
    int32_t indicatorBarButtonSize = 70;
    int32_t indicatorBarButtonSizeSmallScreen = 105;

    // The process-wide record.
    static MenuDefaults& Get();
};

} // namespace vek
