#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <utility>

namespace vek {

// A degenerate segment (p0 == p1) stands for its first point.
struct LineSegment
{
    fpVector2 p0;
    fpVector2 p1;

    constexpr LineSegment() = default;
    constexpr LineSegment(const fpVector2& start, const fpVector2& end) : p0(start), p1(end) {}

    // The projection parameter of point, clamped to [0, 1].
    float ProjectParameter(const fpVector2& point) const;
    fpVector2 ClosestPoint(const fpVector2& point) const;
    float DistanceTo(const fpVector2& point) const;
    // The distance to the point, then the offset from the point to its closest point on the segment.
    std::pair<float, fpVector2> DistanceVector(const fpVector2& point) const;
    // The ray parameter of the crossing (origin + t * direction), +infinity unless the crossing lies strictly
    // inside the segment and t is positive.
    float IntersectRay(const fpVector2& origin, const fpVector2& direction) const;
    // Both parameters in [0, 1], ends included; parallel segments never cross.
    bool Intersect(const LineSegment& other, fpVector2& point) const;
    // Each side at least 1 pixel, so that axis-aligned segments still overlap what they touch.
    fpRect Bounds() const;
};

// The name that bounds queries use.
using Segment = LineSegment;

struct iLineSegment
{
    iVector2 p0;
    iVector2 p1;

    // (0, 0) for a degenerate segment.
    fpVector2 UnitDirection() const { return Normalized(fpVector2(p1 - p0)); }
};

} // namespace vek
