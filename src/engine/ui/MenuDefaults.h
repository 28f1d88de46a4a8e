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

    // The process-wide record.
    static MenuDefaults& Get();
};

} // namespace vek
