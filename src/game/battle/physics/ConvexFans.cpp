/*
 * Prepares convex outlines for Box2D, which limits the vertices of a polygon and needs real area.
 * SplitConvexFans first removes points on straight lines, then cuts off one fan after another and
 * keeps those that pass IsSolidPolygon. Fewer than three points give an empty result.
 */
#include "game/battle/physics/ConvexFans.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

constexpr float kCollinear = 0.00001f;

// What b2PolygonShape::Set accepts: enough points apart from each other, enclosing some area.
bool IsSolidPolygon(const std::vector<b2Vec2>& points)
{
    std::vector<b2Vec2> distinct;
    for (const b2Vec2& p : points) {
        const bool near = std::any_of(distinct.begin(), distinct.end(), [&p](const b2Vec2& q) {
            return b2DistanceSquared(p, q) < 0.5f * b2_linearSlop * 0.5f * b2_linearSlop;
        });
        if (!near)
            distinct.push_back(p);
    }
    if (distinct.size() < 3)
        return false;
    // This is twice the signed area; the absolute value below accepts either winding.
    float area = 0.0f;
    for (size_t i = 0; i < distinct.size(); ++i)
        area += b2Cross(distinct[i], distinct[(i + 1) % distinct.size()]);
    return std::fabs(area) > b2_epsilon;
}

} // namespace

void RemoveCollinearPoints(std::vector<b2Vec2>& points)
{
    size_t i = 0;
    while (points.size() >= 3 && i < points.size()) {
        const size_t n = points.size();
        const b2Vec2& a = points[i];
        const b2Vec2& b = points[(i + 1) % n];
        const b2Vec2& c = points[(i + 2) % n];
        // After an erase the index stays, so the same first point is tested against its new
        // neighbours.
        if (std::fabs(b2Cross(b - a, c - b)) < kCollinear)
            points.erase(points.begin() + long((i + 1) % n));
        else
            ++i;
    }
}

std::vector<std::vector<b2Vec2>> SplitConvexFans(std::vector<b2Vec2> points)
{
    RemoveCollinearPoints(points);
    std::vector<std::vector<b2Vec2>> fans;
    while (points.size() >= 3) {
        // With a limit of 8, ten points give a fan of 0 to 7; erasing 1 to 5 leaves 0, 6, 7, 8 and
        // 9 for the second.
        const size_t size = std::min<size_t>(points.size(), b2_maxPolygonVertices);
        std::vector<b2Vec2> fan(points.begin(), points.begin() + long(size));
        if (IsSolidPolygon(fan))
            fans.push_back(std::move(fan));
        if (points.size() <= b2_maxPolygonVertices)
            break;
        // The next fan starts from the first point and this fan's last two.
        points.erase(points.begin() + 1, points.begin() + long(size - 2));
    }
    return fans;
}

} // namespace vek
