#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iRect.h"

#include <algorithm>
#include <cmath>

namespace vek {

struct LineSegment;

// (x, y) is the corner with the smallest coordinates: y grows downwards, so it is the top-left on screen.
struct fpRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr fpRect() = default;
    constexpr fpRect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_)
    {
    }
    constexpr explicit fpRect(const iRect& r)
        : x(static_cast<float>(r.x)), y(static_cast<float>(r.y)), width(static_cast<float>(r.width)),
          height(static_cast<float>(r.height))
    {
    }

    // The corners may come in any order.
    static fpRect FromCorners(const fpVector2& a, const fpVector2& b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }

    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }

    // The top-left position of a box of boxSize placed by an alignment code (CompassDirectionEnum);
    // (0, 0) for a code above 8.
    fpVector2 Align(const fpVector2& boxSize, int code) const;
    // Moves this rectangle, axis by axis, until it contains other; centres it on other along an axis where
    // other is the larger.
    void KeepInside(const fpRect& other);
    // Ties go to the vertical normal, then to the positive one.
    fpVector2 NearestEdgeNormal(const fpVector2& point) const;
    // The distance along the ray at which it enters through a face, below maxDistance; maxDistance when it
    // enters through none. normal is written only on a hit. With a unit direction, t is in pixels.
    float IntersectRay(const fpVector2& origin, const fpVector2& direction, float maxDistance,
                       fpVector2& normal) const;
    // The first crossing with the edges taken top, left, bottom, right.
    bool IntersectSegment(const LineSegment& segment, fpVector2& point) const;
    // The name the collision code uses for the same edge test.
    bool IntersectsRotated(const LineSegment& segment, fpVector2& point) const
    {
        return IntersectSegment(segment, point);
    }

    friend constexpr bool operator==(const fpRect&, const fpRect&) = default;
};

inline const fpRect& fpRectZero()
{
    static constexpr fpRect value(0.0f, 0.0f, 0.0f, 0.0f);
    return value;
}

} // namespace vek
