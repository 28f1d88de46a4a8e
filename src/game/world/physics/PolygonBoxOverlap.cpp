#include "game/world/physics/PolygonBoxOverlap.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cstdint>

namespace vek {
namespace {

// Far above the rounding of world coordinates in metres and Box2D's touching tolerance, far below any
// gap the game's shapes leave on purpose.
constexpr float kClearMargin = 1e-3f;
// Far below the margin: a shape this close to a rectangle is judged as the rectangle, the difference
// counted against the margin.
constexpr float kCornerSlack = 1e-5f;

float SquaredDistanceToBox(const b2Vec2& point, const b2AABB& box)
{
    const float dx = std::max({box.lowerBound.x - point.x, 0.0f, point.x - box.upperBound.x});
    const float dy = std::max({box.lowerBound.y - point.y, 0.0f, point.y - box.upperBound.y});
    return dx * dx + dy * dy;
}

float SquaredDistanceToSegment(const b2Vec2& point, const b2Vec2& from, const b2Vec2& to)
{
    const b2Vec2 along = to - from;
    const float length = b2Dot(along, along);
    const float t = length > 0.0f ? b2Clamp(b2Dot(point - from, along) / length, 0.0f, 1.0f) : 0.0f;
    const b2Vec2 apart = point - (from + t * along);
    return b2Dot(apart, apart);
}

OverlapVerdict ByDistance(float squaredDistance, float near, float far)
{
    if (near > 0.0f && squaredDistance < near * near)
        return OverlapVerdict::Overlapping;
    return squaredDistance > far * far ? OverlapVerdict::Apart : OverlapVerdict::Unsure;
}

// Whether each of the four vertices lies within kCornerSlack of its own corner of their bounds, as most
// shapes of the game do: placed turned, their corners are rounded off the bounds.
bool IsUprightRectangle(const b2Vec2* vertices, int32 count, const b2Vec2& low, const b2Vec2& high)
{
    if (count != 4 || high.x - low.x <= 2.0f * kCornerSlack || high.y - low.y <= 2.0f * kCornerSlack)
        return false;
    const auto side = [](float value, float lowEnd, float highEnd) {
        return value - lowEnd <= kCornerSlack ? 0 : highEnd - value <= kCornerSlack ? 1 : -1;
    };
    uint32_t corners = 0;
    for (int32 i = 0; i < count; ++i) {
        const int32 x = side(vertices[i].x, low.x, high.x);
        const int32 y = side(vertices[i].y, low.y, high.y);
        if (x < 0 || y < 0)
            return false;
        corners |= 1u << (x + 2 * y);
    }
    return corners == 15u;
}

} // namespace

std::optional<UprightCore> FindUprightCore(const b2PolygonShape& polygon, const b2Transform& placement)
{
    if (polygon.m_count != 4)
        return std::nullopt;
    b2Vec2 vertices[4];
    for (int32 i = 0; i < 4; ++i)
        vertices[i] = b2Mul(placement, polygon.m_vertices[i]);
    UprightCore core{{vertices[0], vertices[0]}, polygon.m_radius};
    for (int32 i = 1; i < 4; ++i) {
        core.bounds.lowerBound = b2Min(core.bounds.lowerBound, vertices[i]);
        core.bounds.upperBound = b2Max(core.bounds.upperBound, vertices[i]);
    }
    if (!IsUprightRectangle(vertices, 4, core.bounds.lowerBound, core.bounds.upperBound))
        return std::nullopt;
    return core;
}

OverlapVerdict JudgeRectangleBoxOverlap(const UprightCore& core, const b2AABB& box, float boxRadius)
{
    const float touching = core.radius + boxRadius;
    const b2Vec2& low = core.bounds.lowerBound;
    const b2Vec2& high = core.bounds.upperBound;
    const float dx = std::max({box.lowerBound.x - high.x, 0.0f, low.x - box.upperBound.x});
    const float dy = std::max({box.lowerBound.y - high.y, 0.0f, low.y - box.upperBound.y});
    return ByDistance(dx * dx + dy * dy, touching - kClearMargin - kCornerSlack, touching + kClearMargin);
}

OverlapVerdict JudgePolygonBoxOverlap(const b2PolygonShape& polygon, const b2Transform& placement,
                                      const b2AABB& box, float boxRadius)
{
    const int32 count = polygon.m_count;
    if (count < 3 || count > b2_maxPolygonVertices)
        return OverlapVerdict::Unsure;
    if (const std::optional<UprightCore> core = FindUprightCore(polygon, placement))
        return JudgeRectangleBoxOverlap(*core, box, boxRadius);
    const float touching = polygon.m_radius + boxRadius;
    const float near = touching - kClearMargin;
    const float far = touching + kClearMargin;
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (int32 i = 0; i < count; ++i)
        vertices[i] = b2Mul(placement, polygon.m_vertices[i]);
    b2Vec2 low = vertices[0];
    b2Vec2 high = vertices[0];
    for (int32 i = 1; i < count; ++i) {
        low = b2Min(low, vertices[i]);
        high = b2Max(high, vertices[i]);
    }
    b2Vec2 inside(0.0f, 0.0f);
    for (int32 i = 0; i < count; ++i) {
        if (near > 0.0f && SquaredDistanceToBox(vertices[i], box) < near * near)
            return OverlapVerdict::Overlapping;
        inside += vertices[i];
    }
    inside *= 1.0f / float(count);
    const b2Vec2 corners[4] = {box.lowerBound,
                               {box.upperBound.x, box.lowerBound.y},
                               box.upperBound,
                               {box.lowerBound.x, box.upperBound.y}};
    const b2Vec2 points[5] = {corners[0], corners[1], corners[2], corners[3],
                              0.5f * (box.lowerBound + box.upperBound)};
    // A corner or the centre of the box well inside the polygon; each bit is cleared by an edge it is not
    // well behind.
    uint32_t inward = 31u;
    // The exact test reads only the vertices, so the edges' outward sides come from them too, whatever
    // the stored normals or winding say.
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& from = vertices[i];
        const b2Vec2& to = vertices[(i + 1) % count];
        // A corner of the box on or near an edge: the shapes touch along it.
        for (const b2Vec2& corner : corners)
            if (near > 0.0f && SquaredDistanceToSegment(corner, from, to) < near * near)
                return OverlapVerdict::Overlapping;
        b2Vec2 normal = b2Cross(to - from, 1.0f);
        if (normal.Normalize() < kClearMargin) {
            inward = 0;
            continue;
        }
        if (b2Dot(normal, inside - from) > 0.0f)
            normal = -normal;
        // An edge with the whole box beyond it by more than the skins keeps them apart.
        float nearest = b2_maxFloat;
        for (const b2Vec2& corner : corners)
            nearest = std::min(nearest, b2Dot(normal, corner - from));
        if (nearest > far)
            return OverlapVerdict::Apart;
        for (uint32_t k = 0; k < 5; ++k)
            if (b2Dot(normal, points[k] - from) >= -kClearMargin)
                inward &= ~(1u << k);
    }
    if (inward != 0)
        return OverlapVerdict::Overlapping;
    if (box.lowerBound.x - high.x > far || low.x - box.upperBound.x > far ||
        box.lowerBound.y - high.y > far || low.y - box.upperBound.y > far)
        return OverlapVerdict::Apart;
    return OverlapVerdict::Unsure;
}

} // namespace vek
