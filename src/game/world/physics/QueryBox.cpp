/*
 * Converts a pixel rectangle to metres once, then answers overlap questions from the cheapest test
 * to the dearest. Reaches compares bounds, Overlaps judges polygons by their geometry, and
 * b2TestOverlap runs only for other shapes or an unsure verdict. Overlaps does not ask Reaches
 * first; that is left to the caller.
 */
#include "game/world/physics/QueryBox.h"

#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

namespace vek {
namespace {

constexpr float kQueryPolygonRadius = 0.01f;
// Far above Box2D's overlap tolerance (ten times its epsilon), far below a pixel.
constexpr float kBoundsTolerance = 1e-4f;

b2Vec2 ToMetres(float x, float y)
{
    return {x * kPixelsToMetres, y * kPixelsToMetres};
}

} // namespace

QueryBox::QueryBox(const fpRect& rect) : m_rect(rect)
{
    m_bounds.lowerBound = ToMetres(rect.x, rect.y);
    m_bounds.upperBound = ToMetres(rect.x + rect.width, rect.y + rect.height);
    // A polygon fixture's bounds already include its own skin, so only the box's is added: 0.01 +
    // 0.0001 = 0.0101 metres on each side.
    const float skin = kQueryPolygonRadius + kBoundsTolerance;
    m_reach.lowerBound = m_bounds.lowerBound - b2Vec2(skin, skin);
    m_reach.upperBound = m_bounds.upperBound + b2Vec2(skin, skin);
}

bool QueryBox::Reaches(const b2Fixture& fixture) const
{
    return Reaches(fixture.GetAABB(0));
}

bool QueryBox::Overlaps(const b2Fixture& fixture, const UprightCore& core) const
{
    // The core must match the fixture's current placement, since a clear verdict is returned
    // without looking at the fixture.
    const OverlapVerdict verdict = JudgeRectangleBoxOverlap(core, m_bounds, kQueryPolygonRadius);
    return verdict == OverlapVerdict::Unsure ? Overlaps(fixture) : verdict == OverlapVerdict::Overlapping;
}

bool QueryBox::Overlaps(const b2Fixture& fixture) const
{
    const b2Shape& shape = *fixture.GetShape();
    const b2Transform& placement = fixture.GetBody()->GetTransform();
    if (shape.GetType() == b2Shape::e_polygon) {
        const OverlapVerdict verdict = JudgePolygonBoxOverlap(static_cast<const b2PolygonShape&>(shape),
                                                              placement, m_bounds, kQueryPolygonRadius);
        if (verdict != OverlapVerdict::Unsure)
            return verdict == OverlapVerdict::Overlapping;
    }
    if (!m_box) {
        // SetAsBox takes half extents and a centre: x 10 and width 4 give 2 and 12 pixels.
        const float halfWidth = m_rect.width / 2.0f;
        const float halfHeight = m_rect.height / 2.0f;
        m_box.emplace();
        m_box->SetAsBox(halfWidth * kPixelsToMetres, halfHeight * kPixelsToMetres,
                        ToMetres(m_rect.x + halfWidth, m_rect.y + halfHeight), 0.0f);
        m_box->m_radius = kQueryPolygonRadius;
    }
    // The box's vertices are already in world coordinates, hence its identity transform.
    return b2TestOverlap(&shape, 0, &*m_box, 0, placement, b2Transform(b2Vec2_zero, b2Rot(0.0f)));
}

} // namespace vek
