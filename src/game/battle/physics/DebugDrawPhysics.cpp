/*
 * Draws a Box2D world into the game's debug draw by acting as Box2D's drawing interface. DrawWorld
 * stores the target, offset and view, and the world then calls back into the Draw methods, which
 * convert metres to pixels, skip what lies outside the view and add lines or circles. The stored
 * state holds for one DrawWorld call, so the callbacks depend on it having been set first.
 */
#include "game/battle/physics/DebugDrawPhysics.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>

namespace vek {
namespace {

constexpr float kBodyRing = 3.0f;

} // namespace

DebugDrawPhysics& DebugDrawPhysics::Get()
{
    static DebugDrawPhysics instance;
    return instance;
}

DebugDrawPhysics::DebugDrawPhysics()
{
    SetFlags(e_shapeBit);
}

void DebugDrawPhysics::DrawWorld(b2World& world, DebugDraw& target, fpVector2 offset, const fpRect& view)
{
    m_target = &target;
    m_offset = offset;
    m_view = view;
    // The world keeps this pointer after the call, which works because the instance is static and
    // lives until the process ends.
    world.SetDebugDraw(this);
    world.DebugDraw();
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const fpVector2 at = ToPixels(body->GetPosition());
        // Here the body's position alone decides, so a ring whose centre is just outside the view
        // is skipped even if its edge would reach in.
        if (at.x < view.x || at.y < view.y || at.x >= view.x + view.width || at.y >= view.y + view.height)
            continue;
        target.AddCircle(at.x, at.y, kBodyRing,
                         body->IsAwake() ? PhysicsSimulator::GetAwakeColour() : PackedColorGreen(), 0.0f);
    }
    // Without a target the callbacks return at once, should the world's debug drawing be run from
    // elsewhere.
    m_target = nullptr;
}

fpVector2 DebugDrawPhysics::ToPixels(const b2Vec2& metres) const
{
    // The constant is metres per pixel, hence the division. The offset is in pixels and so is
    // added after scaling.
    return fpVector2(metres.x / kPixelsToMetres, metres.y / kPixelsToMetres) + m_offset;
}

bool DebugDrawPhysics::MeetsView(fpVector2 low, fpVector2 high) const
{
    // Touching edges count as meeting, so the flat box of a horizontal or vertical segment passes
    // too.
    return high.x >= m_view.x && low.x <= m_view.x + m_view.width && high.y >= m_view.y &&
           low.y <= m_view.y + m_view.height;
}

void DebugDrawPhysics::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color&)
{
    if (!m_target || count < 2)
        return;
    fpVector2 low = ToPixels(vertices[0]);
    fpVector2 high = low;
    for (int32 i = 1; i < count; ++i) {
        const fpVector2 p = ToPixels(vertices[i]);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    if (!MeetsView(low, high))
        return;
    fpVector2 from = ToPixels(vertices[count - 1]);
    for (int32 i = 0; i < count; ++i) {
        const fpVector2 to = ToPixels(vertices[i]);
        m_target->AddLine(from.x, from.y, to.x, to.y, PackedColorRed(), 0.0f);
        from = to;
    }
}

void DebugDrawPhysics::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    DrawPolygon(vertices, count, color);
}

void DebugDrawPhysics::DrawCircle(const b2Vec2& center, float radius, const b2Color&)
{
    if (!m_target)
        return;
    const fpVector2 at = ToPixels(center);
    const float r = radius / kPixelsToMetres;
    if (MeetsView({at.x - r, at.y - r}, {at.x + r, at.y + r}))
        m_target->AddCircle(at.x, at.y, r, PackedColorRed(), 0.0f);
}

void DebugDrawPhysics::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2&,
                                       const b2Color& color)
{
    DrawCircle(center, radius, color);
}

void DebugDrawPhysics::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color&)
{
    if (!m_target)
        return;
    const fpVector2 a = ToPixels(p1);
    const fpVector2 b = ToPixels(p2);
    if (MeetsView({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}))
        m_target->AddLine(a.x, a.y, b.x, b.y, PackedColorRed(), 0.0f);
}

} // namespace vek
