#pragma once

#include "engine/foundation/math/fpRect.h"

namespace vek {

// Whether two rectangles share more than an edge.
constexpr bool OverlapsStrictly(const fpRect& a, const fpRect& b)
{
    return a.x < b.Right() && a.y < b.Bottom() && a.Right() > b.x && a.Bottom() > b.y;
}

// A culling rectangle widened for a layer's depth, which the camera's parallax moves farther; a screen of
// no height counts as square.
fpRect ExpandForDepth(const fpRect& screen, const fpRect& rect, float depth);

} // namespace vek
