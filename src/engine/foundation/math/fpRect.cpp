/*
 * Places, moves and probes axis-aligned rectangles. Placement and containment handle each axis
 * alone through one-dimensional helpers, so x and y never influence each other there. The ray test
 * solves for the faces the ray can enter and keeps the nearest, while the segment test rejects by
 * bounds before trying the four edges.
 */
#include "engine/foundation/math/fpRect.h"

#include "engine/foundation/math/CompassDirection.h"
#include "engine/foundation/math/LineSegment.h"

#include <array>

namespace vek {

namespace {

// Start, centre or end of a span for a box of the given extent.
enum class PlaceType
{
    start,
    centre,
    end
};

// For a span of 100 starting at 10 and an extent of 20, the results are 10, 50 and 90. An extent
// larger than the span gives a centre or end position before the start.
float Place(float start, float span, float extent, PlaceType place)
{
    switch (place) {
    case PlaceType::start:
        return start;
    case PlaceType::centre:
        return start + (span - extent) / 2.0f;
    case PlaceType::end:
        return start + span - extent;
    }
    return start;
}

// Moves one axis of a rectangle (position, size) so that it contains [otherStart, otherStart + otherSize].
void KeepSpanInside(float& start, float size, float otherStart, float otherSize)
{
    // The larger span is handled first because no position could contain it: size 10 against 0 to
    // 30 is centred at 10. The other branches move just far enough to reach the span that sticks
    // out.
    if (otherSize > size)
        start = otherStart + (otherSize - size) / 2.0f;
    else if (otherStart < start)
        start = otherStart;
    else if (otherStart + otherSize > start + size)
        start = otherStart + otherSize - size;
}

} // namespace

fpVector2 fpRect::Align(const fpVector2& boxSize, int code) const
{
    struct Placement
    {
        PlaceType horizontal;
        PlaceType vertical;
    };
    using enum PlaceType;
    // The compass code is the row index, so the rows must stay in the order of the codes.
    static constexpr std::array<Placement, 9> kPlacements = {{
        {centre, centre}, // centre
        {centre, start},  // n
        {end, start},     // ne
        {end, centre},    // e
        {end, end},       // se
        {centre, end},    // s
        {start, end},     // sw
        {start, centre},  // w
        {start, start},   // nw
    }};
    // Checked before indexing, since a code outside the range would read beyond the table.
    if (code < kCompassCentre || code > kCompassNorthWest)
        return {};
    const Placement& p = kPlacements[static_cast<size_t>(code)];
    return {Place(x, width, boxSize.x, p.horizontal), Place(y, height, boxSize.y, p.vertical)};
}

void fpRect::KeepInside(const fpRect& other)
{
    KeepSpanInside(x, width, other.x, other.width);
    KeepSpanInside(y, height, other.y, other.height);
}

fpVector2 fpRect::NearestEdgeNormal(const fpVector2& point) const
{
    // These are distances to the lines through the edges, not to the edges themselves, so a point
    // outside the rectangle gets an answer too.
    const float left = std::fabs(point.x - x);
    const float right = std::fabs(Right() - point.x);
    const float top = std::fabs(point.y - y);
    const float bottom = std::fabs(Bottom() - point.y);
    if (std::min(left, right) < std::min(top, bottom))
        return left < right ? fpVector2(-1.0f, 0.0f) : fpVector2(1.0f, 0.0f);
    return top < bottom ? fpVector2(0.0f, -1.0f) : fpVector2(0.0f, 1.0f);
}

float fpRect::IntersectRay(const fpVector2& origin, const fpVector2& direction, float maxDistance,
                           fpVector2& normal) const
{
    // Starting at the limit makes one comparison do two jobs: it drops hits at or beyond
    // maxDistance and lets the second face win only when it is nearer.
    float best = maxDistance;
    // A vertical face at faceX, entered when the ray starts on its outer side.
    const auto tryVerticalFace = [&](float faceX, float normalX) {
        // From (0, 5) along (1, 0), the left face of a 10 by 10 rectangle at (10, 0) gives t = 10
        // and crossY = 5, a hit with normal (-1, 0).
        const float t = (faceX - origin.x) / direction.x;
        const float crossY = origin.y + t * direction.y;
        // The face's ends are excluded, so a ray passing exactly through a corner hits neither
        // face there.
        if (t < best && crossY > y && crossY < Bottom()) {
            best = t;
            normal = {normalX, 0.0f};
        }
    };
    const auto tryHorizontalFace = [&](float faceY, float normalY) {
        const float t = (faceY - origin.y) / direction.y;
        const float crossX = origin.x + t * direction.x;
        if (t < best && crossX > x && crossX < Right()) {
            best = t;
            normal = {0.0f, normalY};
        }
    };
    // The sign tests keep the divisor from being zero and t from being negative. At most one face
    // per axis can be entered, and a ray starting inside matches none.
    if (direction.x > 0.0f && origin.x <= x)
        tryVerticalFace(x, -1.0f);
    else if (direction.x < 0.0f && origin.x >= Right())
        tryVerticalFace(Right(), 1.0f);
    if (direction.y > 0.0f && origin.y <= y)
        tryHorizontalFace(y, -1.0f);
    else if (direction.y < 0.0f && origin.y >= Bottom())
        tryHorizontalFace(Bottom(), 1.0f);
    return best;
}

bool fpRect::IntersectSegment(const LineSegment& segment, fpVector2& point) const
{
    const fpRect bounds = segment.Bounds();
    // Strict comparisons reject bounds that merely touch, such as a segment lying along the top
    // edge. The negated form also rejects when a compared value is NaN.
    if (!(bounds.x < Right() && bounds.Right() > x && bounds.y < Bottom() && bounds.Bottom() > y))
        return false;
    const fpVector2 topLeft(x, y), topRight(Right(), y), bottomLeft(x, Bottom()),
        bottomRight(Right(), Bottom());
    const std::array<LineSegment, 4> edges = {
        LineSegment(topLeft, topRight),       // top
        LineSegment(topLeft, bottomLeft),     // left
        LineSegment(bottomLeft, bottomRight), // bottom
        LineSegment(topRight, bottomRight),   // right
    };
    // A segment wholly inside passes the bounds test but crosses no edge, so the result is false.
    // With two crossings, edge order decides, not nearness to the segment's start.
    for (const LineSegment& edge : edges) {
        if (segment.Intersect(edge, point))
            return true;
    }
    return false;
}

} // namespace vek
