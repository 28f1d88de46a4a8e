#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

namespace vek {

// The space map's perspective: a plane at distance w (the visible width) fills the view, so depth 0 shows
// exactly the visible rectangle and depth d lies d further away.
struct SpaceMapView
{
    // 2 atan(0.5).
    static constexpr float kHorizontalFieldOfView = 0.9272952f;

    // Row vectors: translate(-(x + w / 2), -(y + h / 2), w), then scale (1, -1, -1).
    static fpMatrix4 MakeViewMatrix(const fpRect& visible);
    // Width over height; 1 for an empty viewport.
    static float Aspect(const fpRect& viewport);
    // Closed intervals, so a rectangle of no size on the edge still counts. Inline: every node is tested
    // each frame.
    static bool Overlaps(const fpRect& a, const fpRect& b)
    {
        return a.x <= b.Right() && b.x <= a.Right() && a.y <= b.Bottom() && b.y <= a.Bottom();
    }
    static fpRect Moved(const fpRect& rect, const fpVector2& by)
    {
        return fpRect(rect.x + by.x, rect.y + by.y, rect.width, rect.height);
    }
};

} // namespace vek
