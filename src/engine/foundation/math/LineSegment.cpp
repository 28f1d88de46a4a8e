/*
 * Answers distance and crossing queries on a segment, written as p0 + t * (p1 - p0). The distance
 * methods build on ClosestPoint, which works from the unclamped projection parameter. The crossing
 * methods solve for two parameters by dividing 2D cross products and then test their ranges.
 */
#include "engine/foundation/math/LineSegment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {

namespace {

// The unclamped projection parameter; 0 for a degenerate segment.
float RawParameter(const LineSegment& segment, const fpVector2& point)
{
    const fpVector2 d = segment.p1 - segment.p0;
    const float lengthSquared = d.LengthSquared();
    return lengthSquared > 0.0f ? Dot(d, point - segment.p0) / lengthSquared : 0.0f;
}

} // namespace

float LineSegment::ProjectParameter(const fpVector2& point) const
{
    return std::clamp(RawParameter(*this, point), 0.0f, 1.0f);
}

fpVector2 LineSegment::ClosestPoint(const fpVector2& point) const
{
    const float t = RawParameter(*this, point);
    // Returning the stored end avoids the rounding of p0 + (p1 - p0) * t.
    if (t <= 0.0f)
        return p0;
    if (t >= 1.0f)
        return p1;
    return p0 + (p1 - p0) * t;
}

float LineSegment::DistanceTo(const fpVector2& point) const
{
    return (point - ClosestPoint(point)).Length();
}

std::pair<float, fpVector2> LineSegment::DistanceVector(const fpVector2& point) const
{
    const fpVector2 offset = ClosestPoint(point) - point;
    return {offset.Length(), offset};
}

float LineSegment::IntersectRay(const fpVector2& origin, const fpVector2& direction) const
{
    constexpr float kMiss = std::numeric_limits<float>::infinity();
    const fpVector2 s = p1 - p0;
    const float denominator = Cross(direction, s);
    if (denominator == 0.0f)
        return kMiss;
    const fpVector2 toStart = p0 - origin;
    // t counts lengths of direction, so it is a distance only for a unit direction. For the ray
    // from (0, 0) along (1, 0) against the segment (2, -1) to (2, 1), the denominator is 2, t = 4
    // / 2 = 2 and u = 1 / 2, a hit.
    const float t = Cross(toStart, s) / denominator;
    const float u = Cross(toStart, direction) / denominator;
    return (u > 0.0f && u < 1.0f && t > 0.0f) ? t : kMiss;
}

bool LineSegment::Intersect(const LineSegment& other, fpVector2& point) const
{
    const fpVector2 d = p1 - p0;
    const fpVector2 e = other.p1 - other.p0;
    const float denominator = d.x * e.y - d.y * e.x;
    if (denominator == 0.0f)
        return false;
    const fpVector2 toOther = other.p0 - p0;
    const float s = Cross(toOther, e) / denominator;
    const float u = Cross(toOther, d) / denominator;
    if (s < 0.0f || s > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    // Written only on a hit; after false, the caller's point keeps its old value.
    point = p0 + d * s;
    return true;
}

fpRect LineSegment::Bounds() const
{
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(std::fabs(p1.x - p0.x), 1.0f),
            std::max(std::fabs(p1.y - p0.y), 1.0f)};
}

} // namespace vek
