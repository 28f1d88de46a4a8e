#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;

namespace vek {

class Entity;

// One result of a trace: fraction 0 at the segment's start, 1 at its end.
struct TraceHit
{
    Entity* entity = nullptr;
    fpVector2 point;
    fpVector2 normal;
    float fraction = 0.0f;
    float remainder = 1.0f;
};

// The battle's Box2D world with its gravity and the queries of the battle code. Masks are object-kind bit
// sets tested against the fixtures' category bits; rectangles and points are in pixels. Main thread only.
class PhysicsWorld
{
public:
    // Gravity (0, "Game.Gravity") in pixels per second squared, positive downwards.
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World& GetBox2DWorld() { return *m_world; }
    const std::shared_ptr<b2World>& GetSharedBox2DWorld() const { return m_world; }
    b2Body* GetStaticBody() const { return m_staticBody; }

    // Appends the entity of every matching fixture whose shape overlaps the rectangle, once per fixture.
    void GetObjectsInRect(const fpRect& rect, uint32_t mask, std::vector<Entity*>& out) const;
    bool OverlapsObjects(const fpRect& rect, uint32_t mask) const;
    // The fixtures behind GetObjectsInRect's entities, in its order, to be asked again about smaller
    // rectangles with FixtureOverlaps.
    void GetFixturesInRect(const fpRect& rect, uint32_t mask, std::vector<b2Fixture*>& out) const;
    // Whether GetObjectsInRect would list the fixture for the rectangle.
    static bool FixtureOverlaps(const b2Fixture& fixture, const fpRect& rect);
    // Appends the hits along the segment sorted by fraction: first the entities whose bounds hold `from`,
    // at fraction 0, then the ray's, which passes through fixtures outside the mask. With firstOnly a hit
    // at the start ends the trace, and the ray keeps only its nearest hit.
    void TraceObjects(const fpVector2& from, const fpVector2& to, uint32_t mask, std::vector<TraceHit>& out,
                      bool firstOnly);
    // The nearest hit; false when there is none or the segment has no length.
    bool TraceFirst(const fpVector2& from, const fpVector2& to, uint32_t mask, TraceHit& hit);

    // Lists of this world emptied for reuse as a query's `out`; finish with one result before the next.
    std::vector<Entity*>& ScratchObjectList();
    std::vector<TraceHit>& ScratchTraceHits();

private:
    std::shared_ptr<b2World> m_world;
    b2Body* m_staticBody = nullptr;
    std::vector<Entity*> m_scratchObjects;
    std::vector<TraceHit> m_scratchHits;
};

// The entity a Box2D body belongs to (its user data).
Entity* EntityOf(b2Body& body);

} // namespace vek
