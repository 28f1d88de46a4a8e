#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/iVector2.h"

#include "game/world/physics/PolygonBoxOverlap.h"

#include <box2d/b2_collision.h>

#include <cstdint>
#include <optional>
#include <vector>

class b2Fixture;

namespace vek {

class Entity;
class PhysicsWorld;
class QueryBox;

// The bodies of some kinds over an area, gathered with one physics query, then asked about rectangles
// and tiles inside the area: the answers, and their order, are those of a query of their own. The bodies
// must not move in between. Main thread only.
class GatheredBodies
{
public:
    void Gather(const PhysicsWorld& physics, const fpRect& area, uint32_t kinds);
    // Whether the rectangle lies within the gathered area, where the answers below hold.
    bool Holds(const fpRect& rect) const;
    // As PhysicsSimulator::QueryEntitiesInRect.
    void CollectInRect(const fpRect& rect, std::vector<Entity*>& out) const;
    // As PhysicsSimulator::FindEntityOnTile; 0 when none.
    uint32_t FindOnTile(iVector2 tile) const;

private:
    struct Gathered
    {
        // The fixture's, kept beside the rest for the quick tests.
        b2AABB bounds;
        b2Fixture* fixture;
        Entity* entity;
        iVector2 tile;
        std::optional<UprightCore> core;
    };
    static bool Overlaps(const QueryBox& box, const Gathered& body);

    fpRect m_area;
    std::vector<Gathered> m_bodies;
    std::vector<b2Fixture*> m_fixtures;
};

} // namespace vek
