/*
 * Grows a box edge by edge; the infinite start values let the first rectangle replace an empty
 * box.
 */
#include "engine/graphics/view/BoundingBox.h"

#include <algorithm>

namespace vek {

void ExtendBounds(BoundingBox& bounds, const fpRect& rect)
{
    bounds.minX = std::min(bounds.minX, rect.x);
    bounds.minY = std::min(bounds.minY, rect.y);
    bounds.maxX = std::max(bounds.maxX, rect.Right());
    bounds.maxY = std::max(bounds.maxY, rect.Bottom());
}

} // namespace vek
