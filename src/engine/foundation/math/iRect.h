/*
 * Integer rectangle kept as its smallest corner plus a size.
 */
#pragma once

#include "engine/foundation/math/iVector2.h"

#include <algorithm>
#include <cstdint>

namespace vek {

struct iRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr iRect() = default;
    constexpr iRect(int32_t x_, int32_t y_, int32_t width_, int32_t height_)
        : x(x_), y(y_), width(width_), height(height_)
    {
    }

    // The corners may come in any order.
    static constexpr iRect FromCorners(const iVector2& a, const iVector2& b)
    {
        // Corners (5, 2) and (1, 8) give x = 1, y = 2, width 4 and height 6; two equal corners
        // give an empty size.
        const int32_t minX = std::min(a.x, b.x);
        const int32_t minY = std::min(a.y, b.y);
        return {minX, minY, std::max(a.x, b.x) - minX, std::max(a.y, b.y) - minY};
    }

    friend constexpr bool operator==(const iRect&, const iRect&) = default;
};

} // namespace vek
