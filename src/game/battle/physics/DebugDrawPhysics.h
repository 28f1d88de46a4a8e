#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

#include <box2d/b2_draw.h>

#include <cstdint>

class b2World;

namespace vek {

class DebugDraw;

// Box2D's debug shapes as one-frame red outlines in a debug draw, in pixels: the outlines of every fixture
// that meets the view, and a small ring at each body's place, magenta while it is awake and green once it
// sleeps. One instance for the process; it draws only shapes.
class DebugDrawPhysics : public b2Draw
{
public:
    static DebugDrawPhysics& Get();

    // The Box2D world's shapes moved by the offset (pixels), then the bodies' rings, into the target.
    void DrawWorld(b2World& world, DebugDraw& target, fpVector2 offset, const fpRect& view);

    // Each polygon is drawn from its last vertex round to it again.
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}

private:
    DebugDrawPhysics();

    fpVector2 ToPixels(const b2Vec2& metres) const;
    // Whether the box of the pixel points meets the view.
    bool MeetsView(fpVector2 low, fpVector2 high) const;

    DebugDraw* m_target = nullptr;
    fpVector2 m_offset;
    fpRect m_view;
};

} // namespace vek
