/*
 * Measures closed outlines with free functions and runs hit tests on an outline placed by offset,
 * scale and rotation. SetPoints caches the normals, length and bounds of the unplaced points, so
 * changing the placement needs no rebuild; it is applied anew at each query. Containment closes
 * the outline from the last point to the first, whereas the normals, the length and the edge
 * queries take just the segments between consecutive points.
 */
#include "engine/foundation/math/Polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {

namespace {

// The closing edge pairs the last point with the first.
template <typename EdgeFunction>
void ForEachClosedEdge(const std::vector<fpVector2>& points, EdgeFunction&& edge)
{
    // For no points size() - 1 wraps round, but the loop body never runs, so the value goes
    // unused. A single point is paired with itself.
    for (size_t i = 0, previous = points.size() - 1; i < points.size(); previous = i++)
        edge(points[previous], points[i]);
}

// Does the rightward ray from point cross the edge (a, b)? Half-open in y, so a shared vertex counts once.
bool TogglesEvenOdd(const fpVector2& a, const fpVector2& b, const fpVector2& point)
{
    if (!((a.y < point.y && point.y <= b.y) || (b.y < point.y && point.y <= a.y)))
        return false;
    // The test above guarantees a.y != b.y, so the division is defined.
    const float edgeX = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
    // Counts edges whose crossing lies left of the point. In the square (0, 0) to (4, 4), the
    // point (1, 2) toggles on the edge at x = 0 but not on the one at x = 4: one toggle, so
    // inside.
    return point.x > edgeX;
}

bool EvenOddContains(const std::vector<fpVector2>& points, const fpVector2& point)
{
    bool inside = false;
    ForEachClosedEdge(points, [&](const fpVector2& a, const fpVector2& b) {
        if (TogglesEvenOdd(a, b, point))
            inside = !inside;
    });
    return inside;
}

fpRect BoundsOf(const std::vector<fpVector2>& points)
{
    if (points.empty())
        return fpRectZero();
    // Starting from a real point rather than the origin keeps (0, 0) out of the box when the
    // points lie elsewhere.
    fpVector2 low = points.front();
    fpVector2 high = points.front();
    for (const fpVector2& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return fpRect::FromCorners(low, high);
}

} // namespace

float PolygonSignedArea(const std::vector<fpVector2>& points)
{
    if (points.size() < 3)
        return 0.0f;
    float sum = 0.0f;
    ForEachClosedEdge(points, [&](const fpVector2& a, const fpVector2& b) { sum += Cross(a, b); });
    // The square (0, 0), (1, 0), (1, 1), (0, 1) sums to 2 and gives 1; the reverse order gives -1.
    return sum / 2.0f;
}

bool PointInPolygon(const std::vector<fpVector2>& points, const fpVector2& point)
{
    return points.size() >= 3 && EvenOddContains(points, point);
}

float SignedDistanceToPolygon(const std::vector<fpVector2>& points, const fpVector2& point)
{
    if (points.empty())
        return std::numeric_limits<float>::infinity();
    float nearest = std::numeric_limits<float>::infinity();
    ForEachClosedEdge(points, [&](const fpVector2& a, const fpVector2& b) {
        nearest = std::min(nearest, LineSegment(a, b).DistanceTo(point));
    });
    // With one or two points nothing counts as inside, so the distance stays non-negative.
    return PointInPolygon(points, point) ? -nearest : nearest;
}

Polygon::Polygon(std::vector<fpVector2> points)
{
    SetPoints(std::move(points));
}

void Polygon::SetPoints(std::vector<fpVector2> points)
{
    m_points = std::move(points);
    Rebuild();
}

void Polygon::Rebuild()
{
    RebuildNormals();
    ComputeLength();
    m_bounds = BoundsOf(m_points);
}

void Polygon::RebuildNormals()
{
    m_normals.clear();
    for (size_t i = 1; i < m_points.size(); ++i) {
        // Entry i - 1 belongs to the segment from point i - 1 to point i, which is the index
        // IntersectSegment asks for.
        const fpVector2 d = Normalized(m_points[i] - m_points[i - 1]);
        m_normals.emplace_back(-d.y, d.x);
    }
}

void Polygon::ComputeLength()
{
    m_length = 0.0f;
    for (size_t i = 1; i < m_points.size(); ++i)
        m_length += (m_points[i] - m_points[i - 1]).Length();
}

fpVector2 Polygon::GetPoint(size_t index) const
{
    const fpVector2& local = m_points[index];
    const fpVector2 turned = m_rotation != 0.0f ? local.Rotated(m_rotation) : local;
    // Rotation comes before the per-axis scale, so an uneven scale acts along the fixed axes;
    // GetBounds relies on this order.
    return turned * m_scale + m_offset;
}

fpVector2 Polygon::GetNormal(size_t index) const
{
    return m_rotation != 0.0f ? m_normals[index].Rotated(m_rotation) : m_normals[index];
}

fpRect Polygon::GetBounds() const
{
    // Scaling the corners of the local (or rotated) box bounds the placed points for any scale sign.
    const fpRect local = m_rotation != 0.0f ? RotatedBounds(m_rotation) : m_bounds;
    const fpVector2 low = fpVector2(local.x, local.y) * m_scale + m_offset;
    const fpVector2 high = fpVector2(local.Right(), local.Bottom()) * m_scale + m_offset;
    return fpRect::FromCorners(low, high);
}

fpRect Polygon::RotatedBounds(float angle) const
{
    if (m_rotation == 0.0f)
        return m_bounds;
    std::vector<fpVector2> turned;
    turned.reserve(m_points.size());
    // Turning the points keeps the box tight; turning the corners of m_bounds could give a larger
    // one.
    for (const fpVector2& p : m_points)
        turned.push_back(p.Rotated(angle));
    return BoundsOf(turned);
}

bool Polygon::Contains(const fpVector2& point) const
{
    // PlacedPoints builds a new vector for each test of a non-empty outline, so repeated tests pay
    // for an allocation each time.
    return !m_points.empty() && EvenOddContains(PlacedPoints(), point);
}

void Polygon::ClosestEdgePoint(const fpVector2& point, fpVector2& closest, fpVector2& direction) const
{
    closest = {};
    direction = {};
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 1; i < m_points.size(); ++i) {
        const LineSegment edge(GetPoint(i - 1), GetPoint(i));
        const fpVector2 candidate = edge.ClosestPoint(point);
        const float distance = (point - candidate).Length();
        if (distance < nearest) {
            nearest = distance;
            closest = candidate;
            direction = Normalized(edge.p1 - edge.p0);
        }
    }
}

bool Polygon::IntersectSegment(const LineSegment& segment, fpVector2& point, fpVector2& normal) const
{
    bool found = false;
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 1; i < m_points.size(); ++i) {
        fpVector2 hit;
        if (!segment.Intersect(LineSegment(GetPoint(i - 1), GetPoint(i)), hit))
            continue;
        // The squared length orders hits just as the length would, without a square root. The
        // outputs stay untouched when no segment is crossed.
        const float distance = (hit - segment.p0).LengthSquared();
        if (distance < nearest) {
            nearest = distance;
            point = hit;
            normal = GetNormal(i - 1);
            found = true;
        }
    }
    return found;
}

std::vector<fpVector2> Polygon::PlacedPoints() const
{
    std::vector<fpVector2> placed;
    placed.reserve(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i)
        placed.push_back(GetPoint(i));
    return placed;
}

} // namespace vek
