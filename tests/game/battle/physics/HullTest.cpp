/*
 * Ships drawn as rows of characters are turned into hull outlines, and these into Box2D chains on
 * the ships' bodies. The first tests trace tile layers alone, in pixels; the later ones add whole
 * ships to a battle and read the chains back in metres. Each chain fixture carries its owner's
 * address as user data. This is how a docked ship's copy on another body is told from that body's
 * own hull, replaced, and removed when the owner leaves.
 */
#include "game/battle/physics/HullChains.h"
#include "game/battle/physics/HullOutline.h"
#include "game/battle/physics/PhysicsSimulator.h"

#include "../../../support/TileGrid.h"
#include "../ships/WalkGraphFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

// A solid border round one open room of 12 x 4 tiles.
const std::vector<std::string> kHullShip = {
    "##############", "#............#", "#............#",
    "#............#", "#............#", "##############",
};

struct Bounds
{
    fpVector2 low;
    fpVector2 high;
};

// Starts from the first point, so the outline must not be empty; the callers check the number of
// loops before they get here.
Bounds BoundsOf(const std::vector<fpVector2>& outline)
{
    Bounds bounds{outline.front(), outline.front()};
    for (const fpVector2& point : outline) {
        bounds.low = {std::min(bounds.low.x, point.x), std::min(bounds.low.y, point.y)};
        bounds.high = {std::max(bounds.high.x, point.x), std::max(bounds.high.y, point.y)};
    }
    return bounds;
}

// Compares each point with the one before it. The closing edge is covered too, since an outline
// repeats its first point at the end.
bool HasDiagonal(const std::vector<fpVector2>& outline)
{
    for (size_t i = 1; i < outline.size(); ++i)
        if (outline[i].x != outline[i - 1].x && outline[i].y != outline[i - 1].y)
            return true;
    return false;
}

// Takes the rows by value, so kHullShip itself stays unchanged from case to case. The row is the
// cell's y and the column its x.
std::vector<std::string> WithCell(std::vector<std::string> rows, iVector2 cell, char symbol)
{
    rows[size_t(cell.y)][size_t(cell.x)] = symbol;
    return rows;
}

TEST(HullOutlineTest, OutlinesTheFacesThatRoomsShow)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        size_t loops;
        bool diagonal;
    };
    const Case cases[] = {
        {"closed room", kHullShip, 1, false},
        // Open to space at the top: the room is space, so no wall faces a room.
        {"open top", WithCell(kHullShip, {5, 0}, '.'), 0, false},
        // A ladder shaft through the roof lets space in as well.
        {"ladder in the roof", WithCell(kHullShip, {5, 0}, 'H'), 0, false},
        {"slope in the room", WithCell(kHullShip, {1, 4}, '/'), 1, true},
        // The slope's open side faces off the map: it is walled up whole.
        {"slope facing space", WithCell(kHullShip, {0, 0}, '/'), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outlines = TraceHullOutlines(*test::GridLayer(c.rows));
        ASSERT_EQ(outlines.size(), c.loops);
        if (c.loops == 0)
            continue;
        const std::vector<fpVector2>& loop = outlines.front();
        // The outline is closed explicitly, with its first point repeated as the last.
        EXPECT_EQ(loop.front(), loop.back());
        const Bounds bounds = BoundsOf(loop);
        // Tiles are 120 x 60 px and the border is one tile thick. The room's faces therefore run
        // from (120, 60) to (13 * 120, 5 * 60) = (1560, 300), and a slope in a corner doesn't
        // change these extremes.
        EXPECT_EQ(bounds.low, fpVector2(120.0f, 60.0f));
        EXPECT_EQ(bounds.high, fpVector2(1560.0f, 300.0f));
        EXPECT_EQ(HasDiagonal(loop), c.diagonal);
    }
}

TEST(HullOutlineTest, HolesAreInsideAndTheLayerOffsetMovesTheOutline)
{
    auto layer = test::GridLayer(WithCell(kHullShip, {3, 2}, 'o'));
    // Two columns and one row move the outline by (240, 60), so (120, 60) becomes (360, 120) and
    // (1560, 300) becomes (1800, 360).
    layer->tileOffset = {2, 1};
    const auto outlines = TraceHullOutlines(*layer);
    // A single loop means that the hole neither opens the room to space nor gets an outline of its
    // own.
    ASSERT_EQ(outlines.size(), 1u);
    const Bounds bounds = BoundsOf(outlines.front());
    EXPECT_EQ(bounds.low, fpVector2(360.0f, 120.0f));
    EXPECT_EQ(bounds.high, fpVector2(1800.0f, 360.0f));
}

// Ships joining the battle with their hull bodies.
class HullTest : public test::WalkGraphFixture
{
protected:
    PhysicsSimulator& Physics() const { return simulator->GetPhysicsSimulator(); }

    // The chains on the ship's body that belong to `owner`'s hull.
    static std::vector<const b2ChainShape*> ChainsOf(const TileMap& ship, const TileMap& owner)
    {
        return ChainsOf(ship, reinterpret_cast<uintptr_t>(&owner));
    }
    // Takes the owner as a plain number so that chains can still be looked up after the ship
    // itself has been destroyed, when no reference to it may be used.
    static std::vector<const b2ChainShape*> ChainsOf(const TileMap& ship, uintptr_t owner)
    {
        std::vector<const b2ChainShape*> chains;
        for (b2Fixture* f = ship.Body.BoxBody->GetFixtureList(); f; f = f->GetNext())
            if (f->GetUserData().pointer == owner && f->GetType() == b2Shape::e_chain) {
                EXPECT_EQ(f->GetFilterData().categoryBits, kHullCategory);
                chains.push_back(static_cast<const b2ChainShape*>(f->GetShape()));
            }
        return chains;
    }
};

TEST_F(HullTest, AShipJoinsWithItsHullAsAStaticLoop)
{
    TileMap& ship = AddShip(kHullShip, {2, 1});
    ASSERT_NE(ship.Body.BoxBody, nullptr);
    EXPECT_EQ(ship.Body.BoxBody->GetType(), b2_staticBody);
    // Two columns are 240 px and one row is 60 px; at 120 px to the metre that gives (2, 0.5).
    EXPECT_EQ(ship.Body.BoxBody->GetPosition(), b2Vec2(2.0f, 0.5f));
    EXPECT_EQ(ship.Body.BoxSize, fpVector2(14.0f * 120.0f, 6.0f * 60.0f));
    const auto chains = ChainsOf(ship, ship);
    ASSERT_EQ(chains.size(), 1u);
    // A loop repeats its first vertex; the room's corners are body-local, in metres.
    const b2ChainShape& loop = *chains.front();
    EXPECT_EQ(loop.m_vertices[0], loop.m_vertices[loop.m_count - 1]);
    EXPECT_FLOAT_EQ(loop.m_radius, 0.01f);
    // y grows downwards, so the lowest vertex has the largest y. The floor's face at 300 px comes
    // out as 2.5 m, without the body's own offset.
    float lowest = 0.0f;
    for (int32 i = 0; i < loop.m_count; ++i)
        lowest = std::max(lowest, loop.m_vertices[i].y);
    EXPECT_NEAR(lowest, 300.0f * kPixelsToMetres, 1e-5f);
}

TEST_F(HullTest, DockedShipsCarryCopiesUntilOneLeaves)
{
    TileMap& player = AddShip(kHullShip);
    // The copy call below names no target, so the player's ship must be known before it is made.
    world->PlayerShipId = player.Id;
    // The player's ship is 14 tiles wide, so column 14 puts the visitor directly against its right
    // side.
    TileMap& visitor = AddShip(kHullShip, {14, 2});
    Tiles().CopyHullToPlayerShip(visitor);
    const auto copies = ChainsOf(player, visitor);
    ASSERT_EQ(copies.size(), 1u);
    const b2ChainShape& original = *ChainsOf(visitor, visitor).front();
    ASSERT_EQ(copies.front()->m_count, original.m_count);
    // The copy lies on the player's body, so the visitor's vertices are moved by the distance
    // between the ships: 14 columns are 14 m and 2 rows are 1 m.
    const b2Vec2 shift(14.0f, 1.0f);
    for (int32 i = 0; i < original.m_count; ++i)
        EXPECT_LT(b2Distance(copies.front()->m_vertices[i], original.m_vertices[i] + shift), 1e-5f) << i;

    // The visitor's hull built again replaces the copy on the ship that carried it.
    Physics().BuildHull(visitor);
    EXPECT_EQ(ChainsOf(player, visitor).size(), 1u);
    EXPECT_EQ(ChainsOf(visitor, visitor).size(), 1u);
    // Copying onto itself adds nothing.
    Physics().CopyHull(visitor, visitor);
    EXPECT_EQ(ChainsOf(visitor, visitor).size(), 1u);

    // The address is kept as a number before the removal, because the visitor is gone once the
    // removals are flushed.
    const uintptr_t gone = reinterpret_cast<uintptr_t>(&visitor);
    world->RemoveEntity(visitor, true);
    world->FlushRemovals();
    EXPECT_TRUE(ChainsOf(player, gone).empty());
    // Only fixtures marked with the visitor's address went; the player's own hull remains on the
    // same body.
    EXPECT_EQ(ChainsOf(player, player).size(), 1u);
}

} // namespace
} // namespace vek
