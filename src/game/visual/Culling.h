#pragma once

#include "engine/foundation/math/fpRect.h"

namespace vek {

// Whether two rectangles share more than an edge.
constexpr bool OverlapsStrictly(const fpRect& a, const fpRect& b)
{
    return a.x < b.Right() && a.y < b.Bottom() && a.Right() > b.x && a.Bottom() > b.y;
}

// The smallest rectangle holding both.
constexpr fpRect UnionOf(const fpRect& a, const fpRect& b)
{
    const float left = a.x < b.x ? a.x : b.x;
    const float top = a.y < b.y ? a.y : b.y;
    const float right = a.Right() > b.Right() ? a.Right() : b.Right();
    const float bottom = a.Bottom() > b.Bottom() ? a.Bottom() : b.Bottom();
    return fpRect(left, top, right - left, bottom - top);
}

// A culling rectangle widened for a layer's depth, which the camera's parallax moves farther; a screen of
// no height counts as square.
fpRect ExpandForDepth(const fpRect& screen, const fpRect& rect, float depth);

} // namespace vek
