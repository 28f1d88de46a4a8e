#include "game/world/physics/PolygonBoxOverlap.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>

namespace vek {
namespace {

// Far above the rounding of world coordinates in metres and Box2D's touching tolerance, far below any
// gap the game's shapes leave on purpose.
constexpr float kClearMargin = 1e-3f;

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

} // namespace

OverlapVerdict JudgePolygonBoxOverlap(const b2PolygonShape& polygon, const b2Transform& placement,
                                      const b2AABB& box, float boxRadius)
{
    const int32 count = polygon.m_count;
    const float touching = polygon.m_radius + boxRadius;
    const float near = touching - kClearMargin;
    const float far = touching + kClearMargin;
    b2Vec2 vertices[b2_maxPolygonVertices];
    b2Vec2 inside(0.0f, 0.0f);
    for (int32 i = 0; i < count; ++i) {
        vertices[i] = b2Mul(placement, polygon.m_vertices[i]);
        if (near > 0.0f && SquaredDistanceToBox(vertices[i], box) < near * near)
            return OverlapVerdict::Overlapping;
        inside += vertices[i];
    }
    inside *= 1.0f / float(count);
    const b2Vec2 corners[4] = {box.lowerBound,
                               {box.upperBound.x, box.lowerBound.y},
                               box.upperBound,
                               {box.lowerBound.x, box.upperBound.y}};
    const b2Vec2 centre = 0.5f * (box.lowerBound + box.upperBound);
    // The exact test reads only the vertices, so the edges' outward sides come from them too, whatever
    // the stored normals or winding say.
    bool centreInside = count >= 3;
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& from = vertices[i];
        const b2Vec2& to = vertices[(i + 1) % count];
        // A corner of the box on or near an edge: the shapes touch along it.
        for (const b2Vec2& corner : corners)
            if (near > 0.0f && SquaredDistanceToSegment(corner, from, to) < near * near)
                return OverlapVerdict::Overlapping;
        b2Vec2 normal = b2Cross(to - from, 1.0f);
        if (normal.Normalize() < kClearMargin) {
            centreInside = false;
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
        centreInside = centreInside && b2Dot(normal, centre - from) < -kClearMargin;
    }
    if (centreInside)
        return OverlapVerdict::Overlapping;
    b2Vec2 low = vertices[0];
    b2Vec2 high = vertices[0];
    for (int32 i = 1; i < count; ++i) {
        low = b2Min(low, vertices[i]);
        high = b2Max(high, vertices[i]);
    }
    if (box.lowerBound.x - high.x > far || low.x - box.upperBound.x > far ||
        box.lowerBound.y - high.y > far || low.y - box.upperBound.y > far)
        return OverlapVerdict::Apart;
    return OverlapVerdict::Unsure;
}

} // namespace vek
