/*
 * Gather keeps a record for each fixture found over the area, and the questions then walk these
 * records in the query's order. The cheap bounds test comes first and the exact overlap after it.
 * Gather must run again once a body moves or is destroyed, because the records hold copied places
 * and raw pointers.
 */
#include "game/battle/physics/GatheredBodies.h"

#include "game/world/entities/Entity.h"
#include "game/world/physics/PhysicsWorld.h"
#include "game/world/physics/QueryBox.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

namespace vek {

void GatheredBodies::Gather(const PhysicsWorld& physics, const fpRect& area, uint32_t kinds)
{
    m_area = area;
    m_fixtures.clear();
    m_bodies.clear();
    physics.GetFixturesInRect(area, kinds, m_fixtures);
    for (b2Fixture* fixture : m_fixtures) {
        // Each body found must belong to an entity, since its tile is read here without a check.
        Entity* entity = EntityOf(*fixture->GetBody());
        Gathered& body = m_bodies.emplace_back(
            Gathered{fixture->GetAABB(0), fixture, entity, entity->GetTilePosition(), std::nullopt});
        if (fixture->GetShape()->GetType() == b2Shape::e_polygon)
            body.core = FindUprightCore(static_cast<const b2PolygonShape&>(*fixture->GetShape()),
                                        fixture->GetBody()->GetTransform());
    }
}

bool GatheredBodies::Overlaps(const QueryBox& box, const Gathered& body)
{
    return body.core ? box.Overlaps(*body.fixture, *body.core) : box.Overlaps(*body.fixture);
}

bool GatheredBodies::Holds(const fpRect& rect) const
{
    // Edges may coincide: an area from 0 to 100 holds a rectangle from 60 to 100.
    return rect.x >= m_area.x && rect.y >= m_area.y && rect.x + rect.width <= m_area.x + m_area.width &&
           rect.y + rect.height <= m_area.y + m_area.height;
}

void GatheredBodies::CollectInRect(const fpRect& rect, std::vector<Entity*>& out) const
{
    const QueryBox box(rect);
    for (const Gathered& body : m_bodies)
        if (box.Reaches(body.bounds) && Overlaps(box, body))
            out.push_back(body.entity);
}

uint32_t GatheredBodies::FindOnTile(iVector2 tile) const
{
    const QueryBox box(
        {float(tile.x * kTileWidth), float(tile.y * kTileHeight), float(kTileWidth), float(kTileHeight)});
    for (const Gathered& body : m_bodies)
        if (body.tile == tile && box.Reaches(body.bounds) && Overlaps(box, body))
            return body.entity->Id;
    // No entity has the id 0.
    return 0;
}

} // namespace vek
