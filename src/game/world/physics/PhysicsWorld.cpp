/*
 * Answers the battle code's spatial questions by handing Box2D a callback object and turning what
 * it reports in metres back into entities and pixels. Rectangle queries share OverlapQuery, which
 * tests the real shapes of the broad phase's candidates with a QueryBox; the list it is given
 * decides whether it collects entities, collects fixtures or just notes that something matched.
 * Traces run in two passes, first the entities around the starting point, then a ray, and end in
 * one sorted list. A trace borrows the scratch object list, so a caller still holding that list
 * finds it overwritten.
 */
#include "game/world/physics/PhysicsWorld.h"

#include "game/world/physics/QueryBox.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "game/world/entities/Entity.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// In pixels: how far outside an entity's bounds a trace may start and still count as inside.
constexpr float kStartInsideSlack = 0.0025f;
constexpr float kDegenerateSegment = 1e-5f;

b2Vec2 ToMetres(const fpVector2& pixels)
{
    return {pixels.x * kPixelsToMetres, pixels.y * kPixelsToMetres};
}

float Gravity()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings ? settings->GetFloat("Game.Gravity") : 0.0f;
}

bool Matches(const b2Fixture& fixture, uint32_t mask)
{
    return (fixture.GetFilterData().categoryBits & mask) != 0;
}

// The broad phase's candidates, kept when their shape really overlaps the query box.
class OverlapQuery : public b2QueryCallback
{
public:
    OverlapQuery(const fpRect& rect, uint32_t mask, std::vector<Entity*>* out,
                 std::vector<b2Fixture*>* fixtures = nullptr)
        : m_query(rect), m_mask(mask), m_out(out), m_fixtures(fixtures)
    {
    }

    const b2AABB& Bounds() const { return m_query.Bounds(); }
    bool Found() const { return m_found; }

    bool ReportFixture(b2Fixture* fixture) override
    {
        if (!Matches(*fixture, m_mask) || !m_query.Overlaps(*fixture))
            return true;
        m_found = true;
        if (m_fixtures)
            m_fixtures->push_back(fixture);
        // With neither list the question is a plain yes or no, so false ends the query at the
        // first match.
        if (!m_out)
            return m_fixtures != nullptr;
        m_out->push_back(EntityOf(*fixture->GetBody()));
        return true;
    }

private:
    QueryBox m_query;
    uint32_t m_mask;
    std::vector<Entity*>* m_out;
    std::vector<b2Fixture*>* m_fixtures;
    bool m_found = false;
};

class RayQuery : public b2RayCastCallback
{
public:
    RayQuery(uint32_t mask, bool firstOnly, std::vector<TraceHit>& out)
        : m_mask(mask), m_firstOnly(firstOnly), m_out(out)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override
    {
        // -1 lets the ray go on through the fixture as if it were not there.
        if (!Matches(*fixture, m_mask))
            return -1.0f;
        TraceHit hit;
        hit.entity = EntityOf(*fixture->GetBody());
        hit.point = {point.x / kPixelsToMetres, point.y / kPixelsToMetres};
        hit.normal = {normal.x, normal.y};
        hit.fraction = fraction;
        // The share of the segment left after the hit: a fraction of 0.25 leaves 0.75.
        hit.remainder = 1.0f - fraction;
        m_out.push_back(hit);
        // Box2D cuts the ray at the returned fraction, so later reports can only be nearer; 1
        // keeps the full length and lets hits behind this one be reported too.
        return m_firstOnly ? fraction : 1.0f;
    }

private:
    uint32_t m_mask;
    bool m_firstOnly;
    std::vector<TraceHit>& m_out;
};

bool HoldsWithSlack(const fpRect& bounds, const fpVector2& point)
{
    // The start moves out by one slack, so the size grows by two: x 10 and width 4 hold points
    // from 9.9975 up to, but not including, 14.0025.
    const float left = bounds.x - kStartInsideSlack;
    const float top = bounds.y - kStartInsideSlack;
    return point.x >= left && point.x < left + bounds.width + 2.0f * kStartInsideSlack && point.y >= top &&
           point.y < top + bounds.height + 2.0f * kStartInsideSlack;
}

} // namespace

Entity* EntityOf(b2Body& body)
{
    return reinterpret_cast<Entity*>(body.GetUserData().pointer);
}

// The gravity setting is read once, here; without a settings handler the world has no gravity.
PhysicsWorld::PhysicsWorld() : m_world(std::make_shared<b2World>(b2Vec2(0.0f, Gravity() * kPixelsToMetres)))
{
    // A default definition makes a static body at the origin. It has no user data, so EntityOf
    // gives null for it.
    const b2BodyDef staticBody;
    m_staticBody = m_world->CreateBody(&staticBody);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::GetObjectsInRect(const fpRect& rect, uint32_t mask, std::vector<Entity*>& out) const
{
    OverlapQuery query(rect, mask, &out);
    m_world->QueryAABB(&query, query.Bounds());
}

void PhysicsWorld::GetFixturesInRect(const fpRect& rect, uint32_t mask, std::vector<b2Fixture*>& out) const
{
    OverlapQuery query(rect, mask, nullptr, &out);
    m_world->QueryAABB(&query, query.Bounds());
}

bool PhysicsWorld::FixtureOverlaps(const b2Fixture& fixture, const fpRect& rect)
{
    const QueryBox box(rect);
    return box.Reaches(fixture) && box.Overlaps(fixture);
}

bool PhysicsWorld::OverlapsObjects(const fpRect& rect, uint32_t mask) const
{
    OverlapQuery query(rect, mask, nullptr);
    m_world->QueryAABB(&query, query.Bounds());
    return query.Found();
}

void PhysicsWorld::TraceObjects(const fpVector2& from, const fpVector2& to, uint32_t mask,
                                std::vector<TraceHit>& out, bool firstOnly)
{
    // A ray does not report a polygon it starts inside, so the start needs its own pass. The empty
    // rectangle still carries the query box's skin and can find shapes merely near the point; the
    // bounds check below decides.
    std::vector<Entity*>& inside = ScratchObjectList();
    GetObjectsInRect({from.x, from.y, 0.0f, 0.0f}, mask, inside);
    for (Entity* entity : inside) {
        const fpRect bounds = entity->Body.GetBounds();
        if (!HoldsWithSlack(bounds, from))
            continue;
        out.push_back({entity, from, bounds.NearestEdgeNormal(from), 0.0f, 1.0f});
        if (firstOnly)
            return;
    }
    // Box2D cannot cast a ray of no length.
    if (from.x != to.x || from.y != to.y) {
        RayQuery ray(mask, firstOnly, out);
        m_world->RayCast(&ray, ToMetres(from), ToMetres(to));
    }
    // Box2D reports ray hits in no order of distance. The sort takes in the whole of `out`,
    // earlier contents included, and leaves equal fractions in no set order.
    std::sort(out.begin(), out.end(),
              [](const TraceHit& a, const TraceHit& b) { return a.fraction < b.fraction; });
}

bool PhysicsWorld::TraceFirst(const fpVector2& from, const fpVector2& to, uint32_t mask, TraceHit& hit)
{
    // The segment counts as having no length when it is shorter than the limit on both axes; `hit`
    // then stays as it was.
    if (std::fabs(from.x - to.x) < kDegenerateSegment && std::fabs(from.y - to.y) < kDegenerateSegment)
        return false;
    std::vector<TraceHit>& hits = ScratchTraceHits();
    TraceObjects(from, to, mask, hits, false);
    if (hits.empty())
        return false;
    hit = hits.front();
    return true;
}

std::vector<Entity*>& PhysicsWorld::ScratchObjectList()
{
    m_scratchObjects.clear();
    return m_scratchObjects;
}

std::vector<TraceHit>& PhysicsWorld::ScratchTraceHits()
{
    m_scratchHits.clear();
    return m_scratchHits;
}

} // namespace vek
