#pragma once

#include "engine/foundation/math/LineSegment.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstddef>
#include <vector>

namespace vek {

// Half the shoelace sum over the closed outline; its sign gives the winding. 0 below three points.
float PolygonSignedArea(const std::vector<fpVector2>& points);
// Even-odd rule over the closed outline; false below three points.
bool PointInPolygon(const std::vector<fpVector2>& points, const fpVector2& point);
// The distance to the nearest edge of the closed outline, negative inside; +infinity for no points.
float SignedDistanceToPolygon(const std::vector<fpVector2>& points, const fpVector2& point);

// An outline of points placed by an offset, a per-axis scale and a rotation (radians). Its segments run
// from point i to point i + 1, without a closing one; traced closed contours repeat their first point.
class Polygon
{
public:
    Polygon() = default;
    explicit Polygon(std::vector<fpVector2> points);

    // Replaces the points and rebuilds the normals, length and bounds.
    void SetPoints(std::vector<fpVector2> points);
    const std::vector<fpVector2>& GetPoints() const { return m_points; }
    size_t GetPointCount() const { return m_points.size(); }

    void SetOffset(const fpVector2& offset) { m_offset = offset; }
    void SetScale(const fpVector2& scale) { m_scale = scale; }
    void SetRotation(float rotation) { m_rotation = rotation; }
    const fpVector2& GetOffset() const { return m_offset; }
    const fpVector2& GetScale() const { return m_scale; }
    float GetRotation() const { return m_rotation; }

    // Point i rotated, scaled per axis, then moved by the offset.
    fpVector2 GetPoint(size_t index) const;
    // The unit normal (-d.y, d.x) of segment i, rotated but not scaled; zero for a zero-length segment.
    fpVector2 GetNormal(size_t index) const;
    // The total length of the unplaced segments.
    float GetLength() const { return m_length; }
    // The bounds of the placed points.
    fpRect GetBounds() const;
    // The bounds of the unplaced points, each rotated by angle when this shape is rotated at all.
    fpRect RotatedBounds(float angle) const;

    // Even-odd rule over the placed points, the last pairing with the first; false for no points.
    bool Contains(const fpVector2& point) const;
    // The nearest point on the placed segments and the unit direction of its segment; the first segment
    // wins ties; both (0, 0) below two points.
    void ClosestEdgePoint(const fpVector2& point, fpVector2& closest, fpVector2& direction) const;
    // The crossing of the placed segments nearest to segment.p0, with that segment's normal.
    bool IntersectSegment(const LineSegment& segment, fpVector2& point, fpVector2& normal) const;

private:
    void Rebuild();
    void RebuildNormals();
    void ComputeLength();
    std::vector<fpVector2> PlacedPoints() const;

    fpVector2 m_offset;
    fpVector2 m_scale{1.0f, 1.0f};
    float m_rotation = 0.0f;
    std::vector<fpVector2> m_points;
    std::vector<fpVector2> m_normals; // one per segment
    float m_length = 0.0f;
    fpRect m_bounds; // of the unplaced points
};

} // namespace vek
