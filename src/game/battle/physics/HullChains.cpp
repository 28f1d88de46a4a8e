/*
 * Manages a ship's hull outlines as static-style chain fixtures on Box2D bodies. AddHullChains
 * turns pixel outlines into chains in metres, CopyHullChains repeats them on another body, and
 * RemoveHullChains destroys them. All three rely on the same mark: the ship's address in the
 * fixture's user data together with the hull category, which is how a ship's chains are found
 * again among a body's other fixtures.
 */
#include "game/battle/physics/HullChains.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

#include <string>

namespace vek {
namespace {

constexpr float kChainRadius = 0.01f;

// The address serves as an identity, so lookups must pass the same TileMap object that the chains
// were added with, not a copy of it.
uintptr_t UserDataOf(const TileMap& ship)
{
    return reinterpret_cast<uintptr_t>(&ship);
}

bool IsHullChainOf(b2Fixture& fixture, const TileMap& ship)
{
    return fixture.GetUserData().pointer == UserDataOf(ship) &&
           (fixture.GetFilterData().categoryBits & kHullCategory) != 0 &&
           fixture.GetType() == b2Shape::e_chain;
}

// Box2D refuses neighbouring vertices closer than its slop.
std::vector<b2Vec2> Vertices(const std::vector<fpVector2>& outline)
{
    std::vector<b2Vec2> vertices;
    for (const fpVector2& point : outline) {
        const b2Vec2 vertex(point.x * kPixelsToMetres, point.y * kPixelsToMetres);
        // Compares with the last vertex kept, not the last one read, so a run of tiny steps still
        // yields a vertex once it has moved far enough.
        if (vertices.empty() || b2DistanceSquared(vertices.back(), vertex) > b2_linearSlop * b2_linearSlop)
            vertices.push_back(vertex);
    }
    return vertices;
}

b2FixtureDef HullFixture(const b2Shape& shape, const TileMap& ship)
{
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 0.0f;
    fixture.userData.pointer = UserDataOf(ship);
    fixture.filter.categoryBits = kHullCategory;
    fixture.filter.maskBits = 0xFFFF;
    return fixture;
}

// The number logged is what remains after close vertices were merged and a loop's repeated end was
// removed, so it can be lower than the outline's own count.
void DropOutline(const TileMap& ship, size_t points, const char* kind)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                    "Ship " + std::to_string(ship.Id) + ": a hull " + kind + " of " + std::to_string(points) +
                        " points is dropped");
}

} // namespace

void AddHullChains(b2Body& body, const TileMap& ship, const std::vector<std::vector<fpVector2>>& outlines)
{
    for (const std::vector<fpVector2>& outline : outlines) {
        std::vector<b2Vec2> vertices = Vertices(outline);
        const bool loop = vertices.size() > 1 && b2DistanceSquared(vertices.front(), vertices.back()) <=
                                                     b2_linearSlop * b2_linearSlop;
        b2ChainShape chain;
        if (loop) {
            // CreateLoop closes the chain itself, so the repeated end has to go. An outline A, B,
            // C, A becomes a loop of three; A, B, A leaves two and is dropped.
            vertices.pop_back();
            if (vertices.size() < 3) {
                DropOutline(ship, vertices.size(), "loop");
                continue;
            }
            chain.CreateLoop(vertices.data(), int32(vertices.size()));
        } else {
            if (vertices.size() < 2) {
                DropOutline(ship, vertices.size(), "chain");
                continue;
            }
            // Mirrors the second vertex through the first: with vertices at x = 1 and x = 3 the
            // ghost vertex lies at x = -1.
            const b2Vec2 before = 2.0f * vertices[0] - vertices[1];
            const b2Vec2 after = 2.0f * vertices.back() - vertices[vertices.size() - 2];
            chain.CreateChain(vertices.data(), int32(vertices.size()), before, after);
        }
        chain.m_radius = kChainRadius;
        const b2FixtureDef fixture = HullFixture(chain, ship);
        // Box2D clones the shape here, so the local chain may go out of scope.
        body.CreateFixture(&fixture);
    }
}

void CopyHullChains(b2Body& from, b2Body& to, const TileMap& ship, b2Vec2 shift)
{
    for (b2Fixture* fixture = from.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (!IsHullChainOf(*fixture, ship))
            continue;
        // The cast is valid because IsHullChainOf has checked the shape's type.
        const auto& original = *static_cast<const b2ChainShape*>(fixture->GetShape());
        std::vector<b2Vec2> vertices(original.m_vertices, original.m_vertices + original.m_count);
        for (b2Vec2& vertex : vertices)
            vertex += shift;
        // Built as an open chain with the original's ghost vertices, a loop keeps its repeated end too.
        b2ChainShape chain;
        // The ghost vertices move by the same shift, otherwise the end edges would see neighbours
        // in the old place.
        chain.CreateChain(vertices.data(), int32(vertices.size()), original.m_prevVertex + shift,
                          original.m_nextVertex + shift);
        chain.m_radius = original.m_radius;
        b2FixtureDef copy;
        copy.shape = &chain;
        copy.friction = fixture->GetFriction();
        copy.restitution = fixture->GetRestitution();
        copy.density = fixture->GetDensity();
        copy.filter = fixture->GetFilterData();
        copy.isSensor = fixture->IsSensor();
        // Keeps the ship's mark, so that RemoveHullChains finds the copies on the new body.
        copy.userData = fixture->GetUserData();
        to.CreateFixture(&copy);
    }
}

bool RemoveHullChains(b2Body& body, const TileMap& ship)
{
    bool removed = false;
    for (b2Fixture* fixture = body.GetFixtureList(); fixture;) {
        // Read before the fixture is destroyed, since its link is gone afterwards.
        b2Fixture* next = fixture->GetNext();
        if (IsHullChainOf(*fixture, ship)) {
            body.DestroyFixture(fixture);
            removed = true;
        }
        fixture = next;
    }
    return removed;
}

} // namespace vek
