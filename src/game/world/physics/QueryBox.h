#pragma once

#include "engine/foundation/math/fpRect.h"
#include "game/world/physics/PolygonBoxOverlap.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <optional>

class b2Fixture;

namespace vek {

// A query rectangle in pixels as Box2D sees it: a box with the polygons' skin, and its bounds. Made once
// and asked about many fixtures.
class QueryBox
{
public:
    explicit QueryBox(const fpRect& rect);

    const b2AABB& Bounds() const { return m_bounds; }
    // False when a fixture with these bounds lies too far away for its shape to overlap the box: their
    // skins are apart by more than Box2D's touching tolerance.
    bool Reaches(const b2AABB& fixtureBounds) const
    {
        return !(fixtureBounds.lowerBound.x > m_reach.upperBound.x ||
                 fixtureBounds.upperBound.x < m_reach.lowerBound.x ||
                 fixtureBounds.lowerBound.y > m_reach.upperBound.y ||
                 fixtureBounds.upperBound.y < m_reach.lowerBound.y);
    }
    bool Reaches(const b2Fixture& fixture) const;
    // Box2D's overlap test of the fixture's shape and the box.
    bool Overlaps(const b2Fixture& fixture) const;
    // The same for a fixture whose shape is the upright rectangle found for it.
    bool Overlaps(const b2Fixture& fixture, const UprightCore& core) const;

private:
    fpRect m_rect;
    b2AABB m_bounds;
    // The bounds grown by the box's skin and the tolerance.
    b2AABB m_reach;
    // Built only when a shape is too close to the touching distance to be judged without it.
    mutable std::optional<b2PolygonShape> m_box;
};

} // namespace vek
