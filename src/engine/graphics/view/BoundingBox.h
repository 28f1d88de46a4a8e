#pragma once

#include "engine/foundation/math/fpRect.h"

#include <limits>

namespace vek {

// A (min x, min y, max x, max y) box; an empty box has min x = +infinity.
struct BoundingBox
{
    float minX = std::numeric_limits<float>::infinity();
    float minY = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity();
    float maxY = -std::numeric_limits<float>::infinity();

    bool IsEmpty() const { return !(minX <= maxX); }
    friend bool operator==(const BoundingBox&, const BoundingBox&) = default;
};

// Grows bounds to include the rectangle (x, y, width, height).
void ExtendBounds(BoundingBox& bounds, const fpRect& rect);

} // namespace vek
