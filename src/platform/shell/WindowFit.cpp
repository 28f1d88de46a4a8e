/*
 * Shrinks a wanted window size to the usable display area while keeping its aspect, in integer
 * arithmetic.
 */
#include "platform/shell/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace vek {

iVector2 FitWindowSize(const iVector2& wanted, const iVector2& usable)
{
    if (usable.x <= 0 || usable.y <= 0 || wanted.x <= 0 || wanted.y <= 0)
        return wanted;
    // Rounded down, so that neither side passes the area.
    const int64_t widthForHeight = int64_t{usable.y} * wanted.x / wanted.y;
    // For 1280 x 720 wanted in 1000 x 600, the height allows 1066, so the width is 1000 and the
    // height 562.
    const int64_t width = std::max<int64_t>(1, std::min<int64_t>({wanted.x, usable.x, widthForHeight}));
    const int64_t height = std::max<int64_t>(1, width * wanted.y / wanted.x);
    return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

} // namespace vek
